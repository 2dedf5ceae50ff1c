// Stands in for the desktop's URL opener: records every address it is asked
// to open, in order, and opens none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/url_opener.h"

namespace tembrix::testing {

struct RecordingOpener : shell::UrlOpener {
    std::vector<std::string> opened;
    bool answer = true;  // what Open returns; false: a desktop without a handler
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return answer;
    }
};

}  // namespace tembrix::testing
