# Installs a front end's npm packages exactly as locked (npm ci), unless the installed tree
# already matches the lock file; a reinstall under a running dev server is then avoided.
#   cmake -DNPM=... -DDIR=... -DSTAMP=... -P npm_ci.cmake
set(installed "${DIR}/node_modules/.package-lock.json")
if(EXISTS "${installed}" AND NOT "${DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  message(STATUS "npm packages of ${DIR} are up to date")
else()
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm ci failed in ${DIR}")
  endif()
endif()
file(TOUCH "${STAMP}")
