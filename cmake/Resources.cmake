# Resources of libraries and programs.
#
# orv_add_resources(<target> [<rc file>])
#   Compiles the resource script at build time with orvrc (platform/win/rc)
#   into the standard binary .res layout and embeds those bytes in the
#   target as the ELF section ".rsrc", where platform/win finds them.
#   Every target gets a version resource: when the script has none (or no
#   script is given), one is generated with the product name, the target's
#   names and the version of the top-level project() call.
#   Scripts see the version as ORV_VERSION_MAJOR, ORV_VERSION_MINOR,
#   ORV_VERSION_PATCH and ORV_VERSION_STRING ("3.0.0"); relative file names
#   and includes are looked up beside the script and in the target's source
#   folder; <orvres.h> holds the usual style, key and version constants.
#   The libraries whose script is the product's own (not a test's) are
#   listed in the global property ORVANTIX_PRODUCT_RESOURCE_LIBRARIES.
function(orv_add_resources target)
  if(ARGC GREATER 2)
    message(FATAL_ERROR "orv_add_resources(${target} [<rc file>]): too many arguments")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/orv_resources/${target})
  set(res ${dir}/${target}.res)
  set(version_rc ${dir}/version.rc)
  set(embed_source ${dir}/rsrc_section.cpp)

  set(major ${PROJECT_VERSION_MAJOR})
  set(minor ${PROJECT_VERSION_MINOR})
  set(patch ${PROJECT_VERSION_PATCH})
  foreach(part major minor patch)
    if("${${part}}" STREQUAL "")
      set(${part} 0)
    endif()
  endforeach()
  set(version_text "${major}.${minor}.${patch}")

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(file_type VFT_APP)
  else()
    set(file_type VFT_DLL)
  endif()

  file(GENERATE OUTPUT ${version_rc} CONTENT
"#include <orvres.h>
VS_VERSION_INFO VERSIONINFO
FILEVERSION ${major},${minor},${patch},0
PRODUCTVERSION ${major},${minor},${patch},0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_UNKNOWN
FILETYPE ${file_type}
FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904B0\"
    BEGIN
      VALUE \"FileDescription\", \"${target}\"
      VALUE \"FileVersion\", \"${version_text}\"
      VALUE \"InternalName\", \"${target}\"
      VALUE \"OriginalFilename\", \"$<TARGET_FILE_NAME:${target}>\"
      VALUE \"ProductName\", \"Orvantix\"
      VALUE \"ProductVersion\", \"${version_text}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")

  set(script_args ${version_rc})
  set(script_deps ${version_rc})
  if(ARGC EQUAL 2)
    get_filename_component(script ${ARGV1} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(script_args --fallback-version ${version_rc} ${script})
    list(APPEND script_deps ${script})
  endif()

  add_custom_command(
    OUTPUT ${res}
    COMMAND orvrc
      -I ${CMAKE_CURRENT_SOURCE_DIR}
      -DORV_VERSION_MAJOR=${major} -DORV_VERSION_MINOR=${minor} -DORV_VERSION_PATCH=${patch}
      "-DORV_VERSION_STRING=\"${version_text}\""
      --depfile ${res}.d -o ${res} ${script_args}
    DEPENDS orvrc ${script_deps}
    DEPFILE ${res}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)

  # The bytes go into their own allocated section; the object is rebuilt
  # whenever the compiled resources change.
  file(GENERATE OUTPUT ${embed_source} CONTENT
"/* Resources of ${target}, read at run time from the section .rsrc. */
__asm__(\".section .rsrc,\\\"a\\\"\\n\"
        \".balign 4\\n\"
        \".incbin \\\"${res}\\\"\\n\"
        \".previous\\n\");
")
  # Compiled on its own: it has no headers, and its object must follow the resources.
  set_source_files_properties(${embed_source} PROPERTIES
    OBJECT_DEPENDS ${res} SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${embed_source} ${res})

  if(ARGC EQUAL 2 AND type STREQUAL "SHARED_LIBRARY" AND NOT script MATCHES "/tests/")
    set_property(GLOBAL APPEND PROPERTY ORVANTIX_PRODUCT_RESOURCE_LIBRARIES ${target})
  endif()
endfunction()
