# What `cmake --install` puts into the prefix, by component (the Debian packages of
# FitwellPackaging.cmake are made of them):
#   dev     the libraries, the public headers as they are included (fitwell/...), the CMake package,
#           the pkg-config files, the license, the docs and the examples
#   runtime the shared libraries themselves, in a build with BUILD_SHARED_LIBS (dev keeps the
#           links that the linker reads)
#   cli     the fitwell command
#   qt_cli  the fitwell-qt command
#   designer Qt Designer's plugin (fitwell/qt/designer/CMakeLists.txt installs it); it and qt_cli
#           make the package fitwell-qt
include(CMakePackageConfigHelpers)

set(FITWELL_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/fitwell" CACHE STRING
    "Where the CMake package files go, relative to the prefix")
set(FITWELL_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE STRING
    "Where the pkg-config files go, relative to the prefix")
mark_as_advanced(FITWELL_INSTALL_CMAKEDIR FITWELL_INSTALL_PKGCONFIGDIR)

# The library's layers, fitwell::fitwell that links them all, and their public headers
# (cmake/FitwellHeaders.cmake).
install(TARGETS fitwell fitwell_core fitwell_memory fitwell_design EXPORT fitwellTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
fitwell_public_headers(fitwell_headers)
foreach(header IN LISTS fitwell_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/fitwell/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fitwell/${folder} COMPONENT dev)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/fitwell/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fitwell COMPONENT dev)
install(EXPORT fitwellTargets NAMESPACE fitwell:: DESTINATION ${FITWELL_INSTALL_CMAKEDIR}
  COMPONENT dev)

# The Qt adapter in an export set of its own, so that fitwell::fitwell loads without Qt, with the
# stored bag's text it reads and writes its settings with (fitwell::settings, whose JSON parser is
# inside it).
if(TARGET fitwell_qt)
  install(TARGETS fitwell_qt fitwell_settings EXPORT fitwellQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
  # Qt Designer's plugin is loaded by Designer, never included: its headers stay out, as do the
  # internal ones.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/fitwell/qt/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fitwell/qt COMPONENT dev FILES_MATCHING PATTERN "*.h"
    PATTERN "designer" EXCLUDE PATTERN "*Internals.h" EXCLUDE)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/fitwell/settings/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fitwell/settings COMPONENT dev FILES_MATCHING
    PATTERN "*.h")
  install(EXPORT fitwellQtTargets NAMESPACE fitwell:: DESTINATION ${FITWELL_INSTALL_CMAKEDIR}
    COMPONENT dev)
elseif(TARGET fitwell_settings)
  # Without the adapter only the commands use it: a shared build's fitwell needs it at run time.
  install(TARGETS fitwell_settings
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_SKIP)
endif()

# The lowest Qt the adapter is built for, and the Qt modules its users link (Widgets, and any the
# adapter adds); the package and fitwell-qt.pc ask the consumer's Qt for them.
set(FITWELL_QT_MINIMUM 6.2)
set(FITWELL_QT_COMPONENTS "")
set(FITWELL_QT_PC_REQUIRES "")
if(TARGET fitwell_qt)
  get_target_property(fitwell_qt_links fitwell_qt INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS fitwell_qt_links)
    if(link MATCHES "^Qt6::([A-Za-z]+)$")
      list(APPEND FITWELL_QT_COMPONENTS ${CMAKE_MATCH_1})
      string(APPEND FITWELL_QT_PC_REQUIRES ", Qt6${CMAKE_MATCH_1} >= ${FITWELL_QT_MINIMUM}")
    endif()
  endforeach()
  list(JOIN FITWELL_QT_COMPONENTS " " FITWELL_QT_COMPONENTS)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/fitwellConfig.cmake.in
  ${PROJECT_BINARY_DIR}/fitwellConfig.cmake INSTALL_DESTINATION ${FITWELL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/fitwellConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/fitwellConfig.cmake ${PROJECT_BINARY_DIR}/fitwellConfigVersion.cmake
  DESTINATION ${FITWELL_INSTALL_CMAKEDIR} COMPONENT dev)

# The pkg-config files find the prefix from their own place (${pcfiledir}), so that the tree works
# wherever it is installed or unpacked; folders given as absolute paths stay as they are.
if(IS_ABSOLUTE "${FITWELL_INSTALL_PKGCONFIGDIR}")
  set(FITWELL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH FITWELL_PC_PREFIX "/${FITWELL_INSTALL_PKGCONFIGDIR}" "/")
  string(REGEX REPLACE "/$" "" FITWELL_PC_PREFIX "\${pcfiledir}/${FITWELL_PC_PREFIX}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(FITWELL_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(FITWELL_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/fitwell.pc.in ${PROJECT_BINARY_DIR}/fitwell.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/fitwell.pc DESTINATION ${FITWELL_INSTALL_PKGCONFIGDIR}
  COMPONENT dev)
if(TARGET fitwell_qt)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/fitwell-qt.pc.in ${PROJECT_BINARY_DIR}/fitwell-qt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/fitwell-qt.pc DESTINATION ${FITWELL_INSTALL_PKGCONFIGDIR}
    COMPONENT dev)
endif()

# The docs keep their place beside the README, so that its links hold; the examples are the form
# files and demo sources, without the in-tree build file.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  COMPONENT dev PATTERN "CMakeLists.txt" EXCLUDE)

# The commands. Each package carries the license as Debian's copyright file in its own doc folder.
if(TARGET fitwell_command)
  install(TARGETS fitwell_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fitwell
    RENAME copyright COMPONENT cli)
endif()
if(TARGET fitwell_qt_command)
  install(TARGETS fitwell_qt_command RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT qt_cli)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fitwell-qt
    RENAME copyright COMPONENT qt_cli)
endif()
