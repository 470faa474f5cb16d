# The toolkit-free core as a static library over the resource table generated
# in ${OBRIVO_TABLE}: the program's and the tests' core, and, built by clang
# with sanitizers, the fuzz target's.
set(OBRIVO_GENERATED "${OBRIVO_TABLE}/resource_data.cpp" "${OBRIVO_TABLE}/resource_hash.hpp"
    "${OBRIVO_TABLE}/window_icon.cpp")
set_source_files_properties("${OBRIVO_TABLE}/resource_data.cpp" "${OBRIVO_TABLE}/window_icon.cpp"
                            PROPERTIES COMPILE_OPTIONS "-w")
# The instance lock's twin for the system, and brotli's decoder: Debian's on
# Linux, built from its sources by windows/windows.cmake for Windows.
if(WIN32)
  add_library(obrivo_core STATIC ${OBRIVO_CORE_SOURCES} src/instance_lock_windows.cpp ${OBRIVO_GENERATED})
  target_link_libraries(obrivo_core PUBLIC brotlidec)
else()
  add_library(obrivo_core STATIC ${OBRIVO_CORE_SOURCES} src/instance_lock_posix.cpp ${OBRIVO_GENERATED})
  target_link_libraries(obrivo_core PUBLIC PkgConfig::BROTLIDEC)
endif()
target_include_directories(obrivo_core PUBLIC src "${GEN}" "${OBRIVO_TABLE}")
