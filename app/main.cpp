#include "app/startup.h"

int main(int argc, char** argv) { return tembrix::Main(argc, argv); }
