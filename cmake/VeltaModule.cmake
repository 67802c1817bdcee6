# velta_add_module(<code> SOURCES ... [EXPORTS sym ...] [VERSION major minor] [OUTPUT_DIR dir]
#                  [INCLUDE_DIR dir] [NO_START_ENTRY])
# Builds one plug-in module: a MODULE library named after its module code (<code>.so), hidden
# visibility, the run time linked in and kept private (--exclude-libs), and only the entry
# points (DllMain, StartVelta, _DornMain) and the named extra exports visible. NO_START_ENTRY
# leaves StartVelta out: the host then reaches the module only through its entries. INCLUDE_DIR is
# the one folder other modules see: <dir>/<folder>/exports.h and the headers of the module's
# libraries that they compile in. Every other header of the module stays off their include path.
function(velta_add_module code)
  cmake_parse_arguments(M "NO_START_ENTRY" "OUTPUT_DIR;INCLUDE_DIR" "SOURCES;EXPORTS;VERSION;LIBS" ${ARGN})
  if(NOT M_VERSION)
    set(M_VERSION ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
  endif()
  if(NOT M_OUTPUT_DIR)
    set(M_OUTPUT_DIR ${VELTA_MODULE_DIR})
  endif()
  list(GET M_VERSION 0 major)
  list(GET M_VERSION 1 minor)

  add_library(${code} MODULE ${M_SOURCES} ${PROJECT_SOURCE_DIR}/runtime/entry/module_entry.cpp)
  target_link_libraries(${code} PRIVATE velta_runtime ${M_LIBS})
  set_target_properties(${code} PROPERTIES
    PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR})
  set(exports DllMain _DornMain ${M_EXPORTS})
  if(NOT M_NO_START_ENTRY)
    list(APPEND exports StartVelta)
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${code}.exports.map)
  list(JOIN exports "; " export_list)
  file(WRITE ${script} "{ global: ${export_list}; local: *; };\n")
  target_link_options(${code} PRIVATE -Wl,--exclude-libs,ALL -Wl,--version-script=${script})
  velta_file_version(${code} ${major} ${minor} 0 0)
  if(M_INCLUDE_DIR)
    target_include_directories(velta_module_exports INTERFACE ${M_INCLUDE_DIR})
  endif()
endfunction()
