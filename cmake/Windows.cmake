# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's programs run here under Wine: every add_test of the Windows build goes
# through tests/support/windows/wine-run, which gives it the build's own Wine prefix and home and
# finds the DLLs of Qt and of MinGW's runtime. Included by the top-level CMakeLists.txt on WIN32.

# Where a Windows program of this build finds its DLLs: Qt's, then MinGW's C++ and thread
# runtimes. scripts/package --windows takes them from the same folders, listed in
# windows-dll-folders.txt.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
cmake_path(GET qt_core_dll PARENT_PATH qt_dlls)
set(HV_WINDOWS_DLL_FOLDERS ${qt_dlls})
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime} is")
    endif()
    cmake_path(GET runtime_path PARENT_PATH runtime_folder)
    list(APPEND HV_WINDOWS_DLL_FOLDERS ${runtime_folder})
endforeach()
list(REMOVE_DUPLICATES HV_WINDOWS_DLL_FOLDERS)
list(JOIN HV_WINDOWS_DLL_FOLDERS "\n" dll_folders_text)
file(WRITE ${CMAKE_BINARY_DIR}/windows-dll-folders.txt "${dll_folders_text}\n")

set(HV_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/support/windows/wine-run
    --prefix ${CMAKE_BINARY_DIR}/wine --dlls ${CMAKE_BINARY_DIR}/windows-dll-folders.txt)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HV_WINE_RUN})

# hv_wine_suites(TARGET...): Qt Test suites whose tests run under Wine. Their output goes to a
# file that the runner prints, since Qt Test's output to a pipe is lost under Wine. Any other
# add_test of the Windows build runs under Wine as it is.
function(hv_wine_suites)
    set_target_properties(${ARGN} PROPERTIES CROSSCOMPILING_EMULATOR "${HV_WINE_RUN};--qtest")
endfunction()
