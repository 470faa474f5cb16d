# The libFuzzer target over the core library, built by clang with ASan and
# UBSan in build/fuzz. The main build makes this build and hands it the
# resource table it generated (OBRIVO_TABLE).
foreach(file resource_data.cpp resource_hash.hpp window_icon.cpp)
  if(NOT EXISTS "${OBRIVO_TABLE}/${file}")
    message(FATAL_ERROR "${OBRIVO_TABLE}/${file} is missing: the fuzz build is made by the main build")
  endif()
endforeach()
find_package(PkgConfig REQUIRED)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)

set(SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
include(core.cmake)
target_compile_options(obrivo_core PUBLIC -O1 ${SANITIZERS} PRIVATE -fsanitize=fuzzer-no-link)
target_link_options(obrivo_core PUBLIC ${SANITIZERS})

add_executable(obrivo-fuzz tests/fuzz/fuzz_host.cpp)
target_link_libraries(obrivo-fuzz PRIVATE obrivo_core)
target_compile_options(obrivo-fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(obrivo-fuzz PRIVATE -fsanitize=fuzzer)
