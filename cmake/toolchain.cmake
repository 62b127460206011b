# Compiler settings shared by every target: ccache, mold, warnings and sanitizers.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# mold 1.10 aborts on some sanitizer builds while reporting a symbol; those link with the default linker.
if(NOT CRANKELS_WEB AND NOT CRANKELS_SANITIZE)
  find_program(MOLD_PROGRAM mold)
  if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CRANKELS_WERROR)
  add_compile_options(-Werror)
endif()
if(CRANKELS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Each program carries the debug information of the whole game; compressed, a debug tree takes a third of the
# disk.
if(NOT CRANKELS_WEB)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
if(CRANKELS_WEB)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
