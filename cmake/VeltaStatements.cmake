# velta_embed_statements(<target> <module> <namespace> [SOURCE <file>])
# Compiles the statement texts of resources/sql/<module>.tsv (or SOURCE) into the target: at build time the
# file becomes the header <module>_statements.h in the target's binary folder, which holds in
# <namespace> the texts (`kTexts`, one {"name", Microsoft SQL Server text, Oracle text or nullptr
# when it is the same} a statement) and the statements named from them (`Named`, `Under`,
# `NamedOracle`, `UnderOracle`), so the module runs exactly the texts the SQL corpus test checks
# and keeps no copy of its own.
function(velta_embed_statements target module namespace)
  cmake_parse_arguments(ARG "" "SOURCE" "" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR}/resources/sql/${module}.tsv)
  if(ARG_SOURCE)
    set(source ${ARG_SOURCE})
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${module}_statements.h)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${output} -DNAMESPACE=${namespace}
      -P ${PROJECT_SOURCE_DIR}/cmake/VeltaStatements.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/VeltaStatements.cmake
    COMMENT "Statement texts of ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# Script mode: SOURCE (the .tsv) to OUTPUT (the header) in NAMESPACE. The texts are scanned as one string,
# never as a CMake list, so the semicolons and brackets of SQL pass unchanged. A line that is not
# three tab-separated fields stops the build with its number.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SOURCE)
  file(READ ${SOURCE} content)
  set(out "// Generated from ${SOURCE}; edit that file.\n#pragma once\n\n#include \"statement.h\"\n\n")
  string(APPEND out "namespace ${NAMESPACE} {\n\nusing obligations::Statement;\n\n")
  string(APPEND out "inline constexpr obligations::StoredText kTexts[] = {\n")
  set(number 0)
  while(NOT content STREQUAL "")
    math(EXPR number "${number} + 1")
    string(FIND "${content}" "\n" end)
    if(end EQUAL -1)
      set(line "${content}")
      set(content "")
    else()
      string(SUBSTRING "${content}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${content}" ${next} -1 content)
    endif()
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(FIND "${line}" "\t" first)
    string(FIND "${line}" "\t" last REVERSE)
    if(first LESS 1 OR last EQUAL first)
      message(FATAL_ERROR "${SOURCE}:${number}: not three tab-separated fields")
    endif()
    string(SUBSTRING "${line}" 0 ${first} name)
    math(EXPR textStart "${first} + 1")
    math(EXPR textLength "${last} - ${textStart}")
    string(SUBSTRING "${line}" ${textStart} ${textLength} text)
    string(FIND "${text}" "\t" extra)
    if(NOT extra EQUAL -1 OR text STREQUAL "")
      message(FATAL_ERROR "${SOURCE}:${number}: not three tab-separated fields")
    endif()
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "\\t" "\t" text "${text}")
    math(EXPR oracleStart "${last} + 1")
    string(SUBSTRING "${line}" ${oracleStart} -1 oracle)
    if(oracle STREQUAL "=")
      set(oracle "nullptr")
    else()
      string(REPLACE "\\n" "\n" oracle "${oracle}")
      string(REPLACE "\\t" "\t" oracle "${oracle}")
      set(oracle "R\"velta_sql(${oracle})velta_sql\"")
    endif()
    string(APPEND out "{\"${name}\", R\"velta_sql(${text})velta_sql\", ${oracle}},\n")
  endwhile()
  string(APPEND out [=[};

// The statement of that name; a name the file lacks stops the build.
consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }
// The statement run under `name` whose text the file keeps under `corpusName`.
consteval Statement Under(const char* name, const char* corpusName) {
    return obligations::Under(kTexts, name, corpusName);
}
// The same in the Oracle text.
consteval Statement NamedOracle(const char* name) { return obligations::NamedOracle(kTexts, name); }
consteval Statement UnderOracle(const char* name, const char* corpusName) {
    return {name, obligations::NamedOracle(kTexts, corpusName).text};
}

}  // namespace ]=] "${NAMESPACE}\n")
  file(WRITE ${OUTPUT} "${out}")
endif()
