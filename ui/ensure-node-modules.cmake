# Installs the page build's packages from the lock file when they are missing or stale.
# Several page targets of one build call this at once: the first installs while the others wait
# on the lock, then find the stamp fresh (two `npm ci` in one folder break each other).
set(stamp "${UI_DIR}/node_modules/.install-stamp")
file(LOCK "${UI_DIR}/.npm-install.lock" GUARD PROCESS TIMEOUT 1800)
if(NOT EXISTS "${stamp}" OR "${UI_DIR}/package-lock.json" IS_NEWER_THAN "${stamp}")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${UI_DIR}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed")
  endif()
  file(TOUCH "${stamp}")
endif()
