# The Debian package of one edition (the edition is fixed at build time):
#   lib/voxwell/        the program and its two host modules, the folder the
#                       program searches beside itself (runtime_config.json, and
#                       models/, shipped empty: the program downloads the speech
#                       model into the learner's own folder)
#   bin/voxwell         the program on the PATH
#   bin/voxwell-gateway the account gateway for a school's own deployment
#   share/applications, share/icons  the desktop entry and icons, named by the
#                       edition's application identifier
# Shared libraries become dependencies through dpkg-shlibdeps; the packages
# the program needs without linking them are listed below.

set(VOXWELL_PACKAGE_DIR lib/voxwell)
# scripts/package.sh builds what the package holds; installing must not build
# every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(VOXWELL_SCHOOL_EDITION)
  set(VOXWELL_EDITION school)
  set(VOXWELL_DISPLAY_NAME "Voxwell School")
else()
  set(VOXWELL_EDITION college)
  set(VOXWELL_DISPLAY_NAME "Voxwell College")
endif()

install(TARGETS voxwell RUNTIME DESTINATION ${VOXWELL_PACKAGE_DIR})
install(TARGETS voxwell_window voxwell_serve LIBRARY DESTINATION ${VOXWELL_PACKAGE_DIR})
if(TARGET voxwell_recognition_wait)
  install(TARGETS voxwell_recognition_wait LIBRARY DESTINATION ${VOXWELL_PACKAGE_DIR})
endif()
install(DIRECTORY DESTINATION ${VOXWELL_PACKAGE_DIR}/models)
# The program finds its modules and resources through /proc/self/exe, which
# resolves this link to lib/voxwell.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(CREATE_LINK ../${VOXWELL_PACKAGE_DIR}/voxwell ${CMAKE_BINARY_DIR}/package/voxwell SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/voxwell DESTINATION bin)
if(TARGET voxwell-gateway)
  install(TARGETS voxwell-gateway RUNTIME DESTINATION bin)
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/voxwell.desktop.in
  ${CMAKE_BINARY_DIR}/package/${VOXWELL_APP_IDENTIFIER}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/${VOXWELL_APP_IDENTIFIER}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/web/assets/icons/voxwell.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME ${VOXWELL_APP_IDENTIFIER}.png)
install(FILES ${PROJECT_SOURCE_DIR}/web/assets/icons/voxwell.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME ${VOXWELL_APP_IDENTIFIER}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voxwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Voxwell maintainers <voxwell@tallgrove.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VOXWELL_DISPLAY_NAME}: a trainer for spoken English")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The learner speaks, on microphone and camera, and gets a scored, explained\n report computed on this computer. This is the ${VOXWELL_EDITION} edition.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# WebKitGTK's media needs the three GStreamer plugin sets (the base set alone
# crashes its web process); the model download checks certificates; browsers
# are opened through xdg-open; the Hindi voice is eSpeak NG, opened at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "ca-certificates, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, xdg-utils, libespeak-ng1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VOXWELL_DEB_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_DEBIAN_FILE_NAME "voxwell_${PROJECT_VERSION}_${VOXWELL_EDITION}_${VOXWELL_DEB_ARCHITECTURE}.deb")
include(CPack)
