# Sourced by the scripts that drive the desktop window: installs what the window
# needs under a virtual X display and sets `display_run`, the command prefix that
# runs a program on such a display.
# A 24-bit screen: xvfb-run's default is 8-bit, which the web view draws badly.
# The search for a free display starts at a random number, as two runs starting
# together from the same number can end up sharing one display.
desktop_packages=(
  xvfb xauth x11-utils webkit2gtk-driver
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
)
command -v node >/dev/null 2>&1 || desktop_packages+=(nodejs)
"$root/scripts/install-deps.sh" "${desktop_packages[@]}"
display_run=(xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1920x1080x24")
