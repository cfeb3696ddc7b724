# ImportProblems.cmake: tarnwick --import on a mixed EPD file, twice, into a fresh save folder,
# then on a missing file: the lines, the totals, the exit codes and what the second run finds stored.
set(dir ${WORK}/import-cli)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
# Sound and new (Baird 1899 mirrored), cooked (Loyd), no mate, a broken line, a Classic again.
file(WRITE ${dir}/mixed.epd
"B7/8/6K1/1pPb4/QpN1k3/3p4/p1P1N1P1/4R3 w - - id \"mirror\"; c0 \"After E. Baird\";
8/5p2/3p1Q1K/B7/2B4N/3rk1N1/2b2p2/1R2nr2 w - - id \"cooked\";
8/8/8/8/8/8/8/K6k w - - 0 1
this is not a position
3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1
")
function(run_import expected_rc out_var err_var)
  execute_process(COMMAND ${TARNWICK} --data-dir=${dir}/save ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL ${expected_rc})
    message(FATAL_ERROR "tarnwick ${ARGN} exited with ${rc}, not ${expected_rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()
function(expect text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected '${pattern}' in:\n${text}")
  endif()
endfunction()

run_import(0 out err --import ${dir}/mixed.epd)
expect("${out}" "line 1: accepted\n")
expect("${err}" "line 2: rejected: cook: ")
expect("${err}" "line 3: rejected: no mate in two\n")
expect("${err}" "line 4: rejected: not a position")
expect("${out}" "line 5: duplicate of baird-0001\n")
expect("${out}" "1 accepted, 4 rejected\n")

run_import(0 out err --import ${dir}/mixed.epd)
expect("${out}" "line 1: duplicate of my-1\n")
expect("${out}" "0 accepted, 5 rejected\n")

run_import(2 out err --import ${dir}/no-such-file.epd)
expect("${err}" "cannot open")
