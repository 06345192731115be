include(GoogleTest)
# Unit tests live beside the code they test; the end-to-end tests run the
# built programs on scratch trees.
add_executable(unit_tests
  dos_rules/dos_name_test.cc
  dos_rules/dos_path_test.cc
  dos_rules/packed_time_test.cc
  hosts/dos_view_test.cc
  hosts/case_spellings_test.cc
  dos_rules/match_list_test.cc
  dos_rules/command_line_test.cc
  dos_rules/dos_device_test.cc
  dos_rules/copy_check_test.cc
  dos_rules/windows_name_test.cc
  dos_rules/search_pattern_test.cc
  dos_rules/stamp_key_test.cc
  dos_rules/room_test.cc
  dos_rules/settle_test.cc
  hosts/program_header_test.cc
  hosts/program_start_test.cc
  hosts/env_command_test.cc
  command/copy_file_test.cc
  driver/driver_test.cc
  driver/set_aside_test.cc
  driver/vet_copy_test.cc
  test_support/fake_dos_services_test.cc)
# What the end-to-end tests share: the scenarios and their checks.
add_library(scenarios STATIC end_to_end/scenarios.cc end_to_end/scenario_check.cc
  end_to_end/dos_batch.cc)
tovrel_include_root(scenarios end_to_end)
target_link_libraries(scenarios PUBLIC test_support)
target_link_libraries(unit_tests PRIVATE driver command test_support GTest::gtest_main)
gtest_discover_tests(unit_tests)

add_executable(e2e_tests end_to_end/scenario_test.cc end_to_end/e2e_host.cc
  end_to_end/faults_test.cc end_to_end/command_processor_test.cc
  end_to_end/room_test.cc end_to_end/writers_test.cc)
target_link_libraries(e2e_tests PRIVATE scenarios GTest::gtest_main)
add_dependencies(e2e_tests tovrel tovrel-cmd)
# Each runner registers only what it can run: the rows for its host.
gtest_discover_tests(e2e_tests TEST_PREFIX posix.
  TEST_FILTER "-Windows/*"
  PROPERTIES ENVIRONMENT "TOVREL_EXE=$<TARGET_FILE:tovrel>")

# The same scenarios against the Windows builds under Wine, one at a time:
# they share the Wine prefix's drive D:. Wine's loader starts a 32-bit
# program with its 32-bit half.
set(TOVREL_WINDOWS_EXE "" CACHE FILEPATH "64-bit tovrel.exe to test under Wine")
set(TOVREL_WINDOWS32_EXE "" CACHE FILEPATH "32-bit tovrel.exe to test under Wine")
function(add_wine_scenarios prefix exe)
  if(exe)
    # PosixFaultTest, PosixStartTest and the Posix rows stage what only a
    # POSIX host has.
    gtest_discover_tests(e2e_tests TEST_PREFIX ${prefix}.
      TEST_FILTER "-Posix/*:PosixFaultTest.*:PosixStartTest.*"
      PROPERTIES
        ENVIRONMENT "TOVREL_EXE=${exe}"
        RUN_SERIAL TRUE
        TIMEOUT 60)
  endif()
endfunction()
add_wine_scenarios(wine "${TOVREL_WINDOWS_EXE}")
add_wine_scenarios(wine32 "${TOVREL_WINDOWS32_EXE}")
if(TOVREL_WINDOWS_EXE)
  set(TOVREL_WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine's loader")
  get_filename_component(windows_dir "${TOVREL_WINDOWS_EXE}" DIRECTORY)
  # In the prefix that the scenarios use.
  add_test(NAME wine.HostTextTest
    COMMAND sh -c "WINEPREFIX=\"\${WINEPREFIX:-$0/wineprefix}\" exec \"$1\" \"$0/host_text_test.exe\""
      ${windows_dir} ${TOVREL_WINE})
  set_tests_properties(wine.HostTextTest PROPERTIES
    ENVIRONMENT "WINEDEBUG=-all" RUN_SERIAL TRUE TIMEOUT 60)
endif()
# The host services that a scenario cannot steer, in both Windows builds.
function(add_wine_services_test prefix exe)
  if(exe)
    get_filename_component(dir "${exe}" DIRECTORY)
    add_test(NAME ${prefix}.HostServicesTest
      COMMAND sh -c "WINEPREFIX=\"\${WINEPREFIX:-$0/wineprefix}\" exec \"$1\" \"$2/host_services_test.exe\""
        ${windows_dir} ${TOVREL_WINE} ${dir})
    set_tests_properties(${prefix}.HostServicesTest PROPERTIES
      ENVIRONMENT "WINEDEBUG=-all" RUN_SERIAL TRUE TIMEOUT 60)
  endif()
endfunction()
# end_to_end/NAME_test.sh WINE EXE, in the scenarios' Wine prefix: the
# zips' batch file for a scheduled task, run by Wine's cmd.exe; a Ctrl-C
# while the command processor copies.
function(add_wine_script_test prefix exe name)
  if(exe)
    add_test(NAME ${prefix}.${name}
      COMMAND sh -c "WINEPREFIX=\"\${WINEPREFIX:-$0/wineprefix}\" exec \"$1\" \"$2\" \"$3\""
        ${windows_dir} ${CMAKE_SOURCE_DIR}/end_to_end/${name}_test.sh
        ${TOVREL_WINE} ${exe})
    set_tests_properties(${prefix}.${name} PROPERTIES
      ENVIRONMENT "WINEDEBUG=-all" RUN_SERIAL TRUE TIMEOUT 240)
  endif()
endfunction()
if(TOVREL_WINDOWS_EXE)
  add_wine_services_test(wine "${TOVREL_WINDOWS_EXE}")
  add_wine_services_test(wine32 "${TOVREL_WINDOWS32_EXE}")
  foreach(test task_batch ctrl_c)
    add_wine_script_test(wine "${TOVREL_WINDOWS_EXE}" ${test})
    add_wine_script_test(wine32 "${TOVREL_WINDOWS32_EXE}" ${test})
  endforeach()
endif()

# The manual pages, and what `cmake --install` makes of this build.
add_test(NAME man.lint
  COMMAND end_to_end/man_lint.sh man/tovrel.1 man/tovrel-cmd.1
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME man.diagnostics
  COMMAND end_to_end/diagnostics_test.pl ${CMAKE_SOURCE_DIR}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME man.diagnostics_plants
  COMMAND end_to_end/diagnostics_plants_test.sh ${CMAKE_SOURCE_DIR}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# What CI asks of every suite's run: that it ran the tests it is there for.
add_test(NAME tools.ran
  COMMAND end_to_end/ran_test.sh tools/ran
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# Files and functions that stay small: at most 300 and 60 lines.
add_test(NAME source.size
  COMMAND end_to_end/source_size_test.pl ${CMAKE_SOURCE_DIR}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
add_test(NAME install.typical_run
  COMMAND ${CMAKE_SOURCE_DIR}/end_to_end/install_test.sh ${CMAKE_BINARY_DIR})
# tools/release's refusal of a version that is not the same everywhere.
add_test(NAME release.version
  COMMAND ${CMAKE_SOURCE_DIR}/end_to_end/release_version_test.sh ${CMAKE_SOURCE_DIR})

# The same scenarios against TOVREL.COM in DOSBox, all in one DOSBox start.
add_executable(dosbox_tests end_to_end/dosbox_test.cc)
target_link_libraries(dosbox_tests PRIVATE scenarios GTest::gtest_main)
set(TOVREL_DOS_COM "" CACHE FILEPATH "TOVREL.COM to test in DOSBox")
if(TOVREL_DOS_COM)
  add_test(NAME dos.scenarios COMMAND dosbox_tests)
  set_tests_properties(dos.scenarios PROPERTIES
    ENVIRONMENT "TOVREL_COM=${TOVREL_DOS_COM}" TIMEOUT 180)
  # TOVREL.COM stays within its limit, as the DOS build checks too.
  include(cmake/com-limit.cmake)
  add_test(NAME dos.size
    COMMAND sh -c "size=$(wc -c <\"$0\") && echo $size bytes && [ $size -le $1 ]"
            ${TOVREL_DOS_COM} ${TOVREL_COM_LIMIT})
  # The DOS build's dos_package target puts TOVREL.ZIP beside TOVREL.COM.
  get_filename_component(dos_build ${TOVREL_DOS_COM} DIRECTORY)
  add_test(NAME dos.package
    COMMAND ${CMAKE_SOURCE_DIR}/end_to_end/dos_package_test.sh
            ${dos_build}/TOVREL.ZIP ${TOVREL_DOS_COM})
endif()

include(end_to_end/layering.cmake)

# The same scenarios against TOVREL.COM on the FreeDOS kernel with FreeCOM,
# in qemu, all in one boot, when the FreeDOS files are there. The small DOS
# programs that the boot needs are built here with nasm.
set(TOVREL_FREEDOS_DIR ${CMAKE_SOURCE_DIR}/end_to_end/freedos CACHE PATH
  "FreeDOS kernel, FreeCOM and boot sector for the FreeDOS test")
if(TOVREL_DOS_COM AND EXISTS ${TOVREL_FREEDOS_DIR}/KERNEL.SYS)
  find_program(TOVREL_NASM nasm REQUIRED)
  find_program(TOVREL_QEMU qemu-system-i386 REQUIRED)
  find_program(TOVREL_MCOPY mcopy REQUIRED)
  find_program(TOVREL_MKFS_FAT mkfs.fat PATHS /sbin /usr/sbin REQUIRED)
  find_program(TOVREL_SFDISK sfdisk PATHS /sbin /usr/sbin REQUIRED)
  # syslinux-common's master boot record.
  find_file(TOVREL_MBR mbr.bin PATHS /usr/lib/syslinux/mbr NO_DEFAULT_PATH
    REQUIRED)
  set(dos_tools ${CMAKE_BINARY_DIR}/dos_tools)
  set(dos_tool_files)
  find_program(TOVREL_FSCK_FAT fsck.fat PATHS /sbin /usr/sbin REQUIRED)
  foreach(tool OFF.COM SUBST.COM LOWMEM.COM GROW.COM CUT.COM TICKS.COM
      EXIT2.COM HALF.COM TOVDEV.SYS)
    string(REGEX REPLACE "\\..*" "" source ${tool})
    string(TOLOWER ${source} source)
    add_custom_command(OUTPUT ${dos_tools}/${tool}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dos_tools}
      COMMAND ${TOVREL_NASM} -f bin -i ${CMAKE_SOURCE_DIR}/end_to_end/dos_tools/
              -o ${dos_tools}/${tool}
              ${CMAKE_SOURCE_DIR}/end_to_end/dos_tools/${source}.asm
      DEPENDS ${CMAKE_SOURCE_DIR}/end_to_end/dos_tools/${source}.asm
              ${CMAKE_SOURCE_DIR}/end_to_end/dos_tools/run_program.inc)
    list(APPEND dos_tool_files ${dos_tools}/${tool})
  endforeach()
  add_custom_target(dos_tools ALL DEPENDS ${dos_tool_files})
  add_executable(freedos_tests end_to_end/freedos_test.cc end_to_end/fat_disk.cc
    end_to_end/freedos_machine.cc end_to_end/qemu_monitor.cc)
  target_link_libraries(freedos_tests PRIVATE scenarios GTest::gtest_main)
  add_dependencies(freedos_tests dos_tools)
  get_filename_component(mtools_dir ${TOVREL_MCOPY} DIRECTORY)
  add_test(NAME freedos.scenarios COMMAND freedos_tests)
  # A run that dies with the machine: reset mid-copy, then the next boot's
  # run gives back what it left. Two boots a row.
  add_executable(freedos_reset_tests end_to_end/freedos_reset_test.cc
    end_to_end/fat_disk.cc end_to_end/freedos_machine.cc
    end_to_end/qemu_monitor.cc)
  target_link_libraries(freedos_reset_tests PRIVATE scenarios GTest::gtest_main)
  add_dependencies(freedos_reset_tests dos_tools)
  add_test(NAME freedos.reset COMMAND freedos_reset_tests)
  # The DOS benchmark (tools/bench dos), on the same machine.
  add_executable(freedos_bench bench/freedos_bench.cc
    end_to_end/fat_disk.cc end_to_end/freedos_machine.cc)
  target_link_libraries(freedos_bench PRIVATE scenarios)
  add_dependencies(freedos_bench dos_tools)
  set(freedos_env "TOVREL_FREEDOS_DIR=${TOVREL_FREEDOS_DIR};TOVREL_DOS_TOOLS=${dos_tools};TOVREL_QEMU=${TOVREL_QEMU};TOVREL_MKFS_FAT=${TOVREL_MKFS_FAT};TOVREL_SFDISK=${TOVREL_SFDISK};TOVREL_MBR=${TOVREL_MBR};TOVREL_MTOOLS_DIR=${mtools_dir}")
  set_tests_properties(freedos.scenarios PROPERTIES
    ENVIRONMENT "TOVREL_COM=${TOVREL_DOS_COM};${freedos_env}" TIMEOUT 900)
  set_tests_properties(freedos.reset PROPERTIES
    ENVIRONMENT "TOVREL_COM=${TOVREL_DOS_COM};TOVREL_FSCK_FAT=${TOVREL_FSCK_FAT};${freedos_env}"
    TIMEOUT 2400)
  # The benchmark times only what does what it is timed for: a program that
  # ends at once on errorlevel 2 in TOVREL.COM's place shows neither the
  # usage nor the run's lines, and is refused (one round of one run).
  add_test(NAME freedos.bench_refuses_what_does_nothing
    COMMAND freedos_bench 1 1)
  set_tests_properties(freedos.bench_refuses_what_does_nothing PROPERTIES
    ENVIRONMENT "TOVREL_COM=${dos_tools}/EXIT2.COM;${freedos_env}"
    PASS_REGULAR_EXPRESSION
    "time c:.tovrel.com: errorlevel 2, not 1.*time c:.tovrel.com c:.s500.*txt c:.e500: the screen differs"
    TIMEOUT 900)
endif()
