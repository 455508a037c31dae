# Installs the page build's packages from the lock file when they are missing or stale.
set(stamp "${UI_DIR}/node_modules/.install-stamp")
if(NOT EXISTS "${stamp}" OR "${UI_DIR}/package-lock.json" IS_NEWER_THAN "${stamp}")
  execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${UI_DIR}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed")
  endif()
  file(TOUCH "${stamp}")
endif()
