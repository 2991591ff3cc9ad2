# SPDX-License-Identifier: GPL-2.0-or-later
# Makes a program's man page from its --help and --version with help2man, the
# help of each of its commands (COMMANDS, a comma list) in a section of its own,
# compressed as Debian keeps man pages (OUTPUT.gz).
# cmake -DPROGRAM=... -DSUMMARY=... [-DCOMMANDS=...] -DOUTPUT=... -P man-page.cmake
set(include_file "${OUTPUT}.h2m")
set(text "")
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
if(COMMANDS)
  string(APPEND text "[COMMANDS]\n")
  foreach(command ${COMMANDS})
    execute_process(COMMAND "${PROGRAM}" ${command} --help
                    OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${command} --help ended with ${status}")
    endif()
    # The help is shown as it is: roff's escape character escaped, hyphens
    # written as the minus signs of options, and a line that starts with a
    # dot or a quote kept from being read as a request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REPLACE "-" "\\-" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
  endforeach()
endif()
set(include_option)
if(text)
  file(WRITE "${include_file}" "${text}")
  set(include_option "--include=${include_file}")
endif()
execute_process(
  COMMAND help2man --no-info "--name=${SUMMARY}" ${include_option} "--output=${OUTPUT}" "${PROGRAM}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man could not make ${OUTPUT} from ${PROGRAM}")
endif()
execute_process(COMMAND gzip -9nf "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
