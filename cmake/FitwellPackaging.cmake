# Debian packages by `cpack -G DEB` in the build folder, one per install component
# (FitwellInstall.cmake), but fitwell-qt, which holds two. dpkg-shlibdeps finds what the commands
# need of the system (libstdc++, Qt). In the default build the commands link the libraries
# statically, so no package depends on another of ours; a build with BUILD_SHARED_LIBS adds the
# libraries' own package, libfitwell3, that the others depend on.
set(CPACK_PACKAGE_NAME fitwell)
set(CPACK_PACKAGE_VENDOR "the Fitwell authors")
set(CPACK_PACKAGE_CONTACT "the Fitwell authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_COMPONENTS_ALL dev)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libfitwell-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# Each description follows the summary line that every package shares.
string(CONCAT CPACK_COMPONENT_DEV_DESCRIPTION
       "Fitwell's libraries, headers, CMake package and pkg-config files. Fitwell keeps the "
       "controls of a desktop form in place as the form changes size. The core library fitwell "
       "needs only the C++ standard library; fitwell_qt puts it onto Qt 6 Widgets.")
# The archives hold code compiled against this compiler's standard library; the Qt adapter's
# headers need Qt's.
string(REGEX MATCH "^[0-9]+" fitwell_compiler_major "${CMAKE_CXX_COMPILER_VERSION}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-${fitwell_compiler_major}-dev")
endif()
# fitwell/qt/UiLoader.h is a QUiLoader, from Qt's tools.
if(TARGET fitwell_qt)
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev (>= ${FITWELL_QT_MINIMUM}), qt6-tools-dev")
endif()

if(BUILD_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL runtime)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libfitwell${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Fitwell's shared libraries")
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
  set(CPACK_COMPONENT_CLI_DEPENDS runtime)
  # fitwell-qt is a group of components, whose depends CPack does not carry over.
  set(CPACK_DEBIAN_QT_TOOLS_PACKAGE_DEPENDS
      "libfitwell${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
  # Where dpkg-shlibdeps finds our own libraries, which no installed package provides yet.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${PROJECT_BINARY_DIR}/fitwell ${PROJECT_BINARY_DIR}/fitwell/qt)
endif()

if(TARGET fitwell_command)
  list(APPEND CPACK_COMPONENTS_ALL cli)
  set(CPACK_DEBIAN_CLI_PACKAGE_NAME fitwell)
  set(CPACK_DEBIAN_CLI_PACKAGE_SECTION devel)
  set(CPACK_COMPONENT_CLI_DESCRIPTION
      "Fitwell's command: preview, simulate, list and edit the resize rules of form files")
endif()
# fitwell-qt holds two components: the command and Qt Designer's plugin.
set(CPACK_DEBIAN_QT_TOOLS_PACKAGE_NAME fitwell-qt)
set(CPACK_DEBIAN_QT_TOOLS_PACKAGE_SECTION devel)
string(CONCAT CPACK_DEBIAN_QT_TOOLS_DESCRIPTION
       "Fitwell's Qt command and Qt Designer plugin: fitwell-qt shows a form file or a .ui in a "
       "real window, or in design mode with its rules; the plugin places a Fitwell on a form in Qt "
       "Designer and edits its rules there.")
if(TARGET fitwell_qt_command)
  list(APPEND CPACK_COMPONENTS_ALL qt_cli)
  set(CPACK_COMPONENT_QT_CLI_GROUP qt_tools)
endif()
if(TARGET fitwell_designer)
  list(APPEND CPACK_COMPONENTS_ALL designer)
  set(CPACK_COMPONENT_DESIGNER_GROUP qt_tools)
endif()

include(CPack)
