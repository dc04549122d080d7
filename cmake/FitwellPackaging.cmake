# Debian packages, one per install component (FitwellInstall.cmake): `cpack -G DEB` in the build
# folder. dpkg-shlibdeps finds what the commands need of the system (libstdc++, Qt). In the default
# build the commands link the libraries statically, so no package depends on another of ours; a
# build with BUILD_SHARED_LIBS adds the libraries' own package, libfitwell3, that the others
# depend on.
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
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Fitwell's libraries, headers, CMake package and pkg-config files\n"
    "Fitwell keeps the controls of a desktop form in place as the form changes size. The core "
    "library fitwell needs only the C++ standard library; fitwell_qt puts it onto Qt 6 Widgets.")
# The archives hold code compiled against this compiler's standard library; the Qt adapter's
# headers need Qt's.
string(REGEX MATCH "^[0-9]+" fitwell_compiler_major "${CMAKE_CXX_COMPILER_VERSION}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-${fitwell_compiler_major}-dev")
endif()
if(TARGET fitwell_qt)
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev (>= ${FITWELL_QT_MINIMUM})")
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
  set(CPACK_COMPONENT_QT_CLI_DEPENDS runtime)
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
if(TARGET fitwell_qt_command)
  list(APPEND CPACK_COMPONENTS_ALL qt_cli)
  set(CPACK_DEBIAN_QT_CLI_PACKAGE_NAME fitwell-qt)
  set(CPACK_DEBIAN_QT_CLI_PACKAGE_SECTION devel)
  set(CPACK_COMPONENT_QT_CLI_DESCRIPTION
      "Fitwell's Qt command: a form file in a real window, or in design mode with its rules")
endif()

include(CPack)
