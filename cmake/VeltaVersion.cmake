# Every module and every host executable carries its file version in an ELF section
# ".velta_version", which the version check reads from the file by path.
# velta_file_version(<target> <major> <minor> <build> <revision>)
function(velta_file_version target major minor build revision)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}_file_version.c)
  file(WRITE ${src}.in
"/* generated */\n__attribute__((used, section(\".velta_version\"), aligned(4)))\nstatic const unsigned short velta_file_version[6] = {0x5645, 0x4C54, ${major}, ${minor}, ${build}, ${revision}};\n")
  configure_file(${src}.in ${src} COPYONLY)
  target_sources(${target} PRIVATE ${src})
endfunction()

# A program that hosts modules: it carries the system's version, which the modules' version
# check compares with their own.
function(velta_host_executable target)
  velta_file_version(${target} ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0)
endfunction()
