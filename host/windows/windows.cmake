# The Windows x64 build, cross-compiled with MinGW-w64 from the same sources
# and the same generated resource table as the Linux build (make windows):
# build-windows/obrivo.exe with WebView2Loader.dll beside it, the installer,
# and the core's tests, which CTest runs under wine64.
enable_language(C)
enable_language(RC)

# The Linux build folder, whose generated resource table (from dist/) is reused.
set(OBRIVO_HOST_BUILD "${CMAKE_CURRENT_SOURCE_DIR}/../build" CACHE PATH "The Linux build folder")
# What scripts/setup-windows fetched.
set(OBRIVO_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "The brotli sources and the WebView2 SDK")
set(TABLE "${OBRIVO_HOST_BUILD}/generated")
foreach(file resource_data.cpp resource_hash.hpp window_icon.cpp)
  if(NOT EXISTS "${TABLE}/${file}")
    message(FATAL_ERROR "${TABLE}/${file} is missing: build the Linux host first (make host)")
  endif()
endforeach()
set(BROTLI "${OBRIVO_WINDOWS_DEPS}/brotli")
if(NOT EXISTS "${BROTLI}/c/dec/decode.c")
  message(FATAL_ERROR "the brotli sources are missing: run scripts/setup-windows")
endif()

# Only Windows system DLLs at run time: the C++ runtime and winpthreads go in.
add_link_options(-static -static-libgcc -static-libstdc++)

# brotli: the decoder for the program, the encoder for the tests' fixtures.
file(GLOB BROTLI_COMMON "${BROTLI}/c/common/*.c")
file(GLOB BROTLI_DEC "${BROTLI}/c/dec/*.c")
file(GLOB BROTLI_ENC "${BROTLI}/c/enc/*.c")
add_library(brotlidec STATIC ${BROTLI_COMMON} ${BROTLI_DEC})
target_include_directories(brotlidec SYSTEM PUBLIC "${BROTLI}/c/include")
target_compile_options(brotlidec PRIVATE -w)
add_library(brotlienc STATIC ${BROTLI_ENC})
target_link_libraries(brotlienc PUBLIC brotlidec)
target_compile_options(brotlienc PRIVATE -w)

# The core, with the Windows twin of the instance lock.
set(OBRIVO_TABLE "${TABLE}")
include(core.cmake)
target_compile_options(obrivo_core PRIVATE ${OBRIVO_WARNINGS})
target_compile_definitions(obrivo_core PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# The core's tests, run under wine64 in the build folder's own prefix.
set(OBRIVO_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
configure_file(windows/wine-run.in "${CMAKE_BINARY_DIR}/wine-run" @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE
               OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
add_executable(obrivo_tests ${OBRIVO_TEST_SOURCES})
target_link_libraries(obrivo_tests PRIVATE obrivo_core brotlienc gtest_main)
target_compile_options(obrivo_tests PRIVATE ${OBRIVO_WARNINGS})
enable_testing()
# One wine process for the whole suite: a process per test costs a second each.
add_test(NAME core_under_wine COMMAND obrivo_tests --gtest_output=xml:${CMAKE_BINARY_DIR}/core-tests.xml)

# The program: PE32+ of the graphical subsystem, linked statically so that it
# imports only Windows system DLLs, with WebView2Loader.dll beside it.
set(WEBVIEW2_SDK_VERSION "")
file(READ windows/webview2-sdk.csproj WEBVIEW2_PROJECT)
string(REGEX MATCH "Include=\"Microsoft.Web.WebView2\" Version=\"([^\"]+)\"" _ "${WEBVIEW2_PROJECT}")
set(WEBVIEW2_SDK "${OBRIVO_WINDOWS_DEPS}/nuget/microsoft.web.webview2/${CMAKE_MATCH_1}/build/native")
if(NOT EXISTS "${WEBVIEW2_SDK}/include/WebView2.h")
  message(FATAL_ERROR "the WebView2 SDK ${CMAKE_MATCH_1} is missing: run scripts/setup-windows")
endif()
# WebView2.h includes EventToken.h, which MinGW-w64 ships as eventtoken.h.
file(WRITE "${GEN}/sdk-shims/EventToken.h" "#include <eventtoken.h>\n")
set(OBRIVO_RC "${GEN}/windows/obrivo.rc")
set_source_files_properties("${OBRIVO_RC}" PROPERTIES OBJECT_DEPENDS "${GEN}/windows/obrivo.manifest;${OBRIVO_ICON_FILE}")
add_executable(obrivo WIN32
  src/main.cpp src/win/app.cpp src/win/main_window.cpp src/win/hand_over.cpp src/win/window.cpp src/win/scheme.cpp
  src/win/bridge.cpp src/win/opener.cpp src/win/closing.cpp src/win/theme.cpp src/win/loader.cpp src/win/com.cpp
  src/win/text.cpp "${OBRIVO_RC}")
target_include_directories(obrivo SYSTEM PRIVATE "${WEBVIEW2_SDK}/include" "${GEN}/sdk-shims")
target_link_libraries(obrivo PRIVATE obrivo_core ole32 oleaut32 shell32 shlwapi user32 gdi32 dwmapi uuid)
target_compile_options(obrivo PRIVATE ${OBRIVO_WARNINGS})
target_link_options(obrivo PRIVATE $<$<CONFIG:Release>:-s>)
set_target_properties(obrivo PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
add_custom_command(TARGET obrivo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${WEBVIEW2_SDK}/x64/WebView2Loader.dll" "${CMAKE_BINARY_DIR}/")

# The installer (make windows-installer): NSIS, with its 64-bit stub.
find_program(MAKENSIS makensis REQUIRED)
set(OBRIVO_INSTALLER "${CMAKE_BINARY_DIR}/obrivo-${PROJECT_VERSION}-x64-setup.exe")
set(OBRIVO_EXE "${CMAKE_BINARY_DIR}/obrivo.exe")
set(OBRIVO_LOADER "${CMAKE_BINARY_DIR}/WebView2Loader.dll")
configure_file(windows/installer.nsi.in "${GEN}/windows/installer.nsi" @ONLY)
add_custom_command(
  OUTPUT "${OBRIVO_INSTALLER}"
  COMMAND ${MAKENSIS} -V2 "${GEN}/windows/installer.nsi"
  DEPENDS obrivo "${GEN}/windows/installer.nsi" "${OBRIVO_ICON_FILE}"
  COMMENT "Building the installer")
add_custom_target(installer DEPENDS "${OBRIVO_INSTALLER}")
