# The library's public headers, which are installed and which a program may include: every header
# under fitwell/ but the Qt and Win32 adapters' (fitwell/qt/, fitwell/win32/), the stored bag's
# text (fitwell/settings/, which the Qt adapter installs), the internal ones (*Internals.h, and the
# rule's field table RuleFields.h, which reaches the rule's axes with the internal key) and the open
# operation of the other kind of desktop. Paths relative to fitwell/; the generated Version.h is not
# among them.
function(fitwell_public_headers out)
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR}/fitwell CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/fitwell/*.h)
  list(FILTER headers EXCLUDE REGEX "^(qt|settings|win32)/|Internals\\.h$|(^|/)RuleFields\\.h$")
  if(WIN32)
    list(REMOVE_ITEM headers about/XdgOpenDesktop.h)
  else()
    list(REMOVE_ITEM headers about/ShellExecuteDesktop.h)
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()
