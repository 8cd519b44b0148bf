# The two build folders, for the scripts that source this with $root set:
# the programs as users run them (scripts/run), and the tree the tests drive
# (scripts/test, scripts/screenshots). TUMBRA_BUILD_DIR chooses the first; the
# second lies beside it with "-test" after its name.
run_build="${TUMBRA_BUILD_DIR:-$root/build}"
run_build="${run_build%/}"
case "$run_build" in /*) ;; *) run_build="$PWD/$run_build" ;; esac
test_build="$run_build-test"
