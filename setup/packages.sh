# Installs the Debian packages given as arguments when any is missing.
# Sourced by run.sh and test.sh; uses sudo when not root.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    # Through env: sudo resets the environment, and would drop a plain
    # DEBIAN_FRONTEND=... prefix before apt-get saw it.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(g++ make cmake pkg-config qt6-base-dev libgl-dev libcurl4-openssl-dev libpulse-dev
                fonts-dejavu-core fonts-dejavu-extra librsvg2-bin)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libboost-dev python3
               xvfb xauth xdotool xclip x11-utils libx11-dev libxtst6
               desktop-file-utils appstream dpkg-dev file
               dbus at-spi2-core python3-pyatspi
               orca speech-dispatcher espeak-ng openbox
               adwaita-qt6 qt6-gtk-platformtheme
               weston qt6-wayland wl-clipboard
               pulseaudio pulseaudio-utils)
