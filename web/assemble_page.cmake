# cmake -DSOURCE=web -DCORE=csv2kvn_core.js -DOUTPUT=index.html -P assemble_page.cmake
# Puts the page together: @STYLE@, @SCRIPT@ and @WORKER@ of index.html become page.css, page.js
# and the core followed by worker.js, and @STYLE_HASH@ and @SCRIPT_HASH@ the hashes that the
# Content-Security-Policy allows them by.
file(READ ${SOURCE}/index.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${SOURCE}/worker.js worker)
file(READ ${CORE} core)
set(worker "${core}\n${worker}")
# The worker stands in a <script type="text/plain">, which its text must not end early.
string(FIND "${worker}" "</script" early)
if(NOT early EQUAL -1)
  message(FATAL_ERROR "the worker's text holds </script")
endif()
# A hash in the policy is of the element's text exactly: base64 of its SHA-256 digest.
function(csp_hash text variable)
  file(WRITE ${OUTPUT}.part.tmp "${text}")
  execute_process(COMMAND perl -MDigest::SHA=sha256_base64 -0777 -ne "print sha256_base64(\$_)"
                  ${OUTPUT}.part.tmp OUTPUT_VARIABLE base64 COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${OUTPUT}.part.tmp)
  set(${variable} "sha256-${base64}=" PARENT_SCOPE)
endfunction()
csp_hash("${style}" style_hash)
csp_hash("${script}" script_hash)
# string(REPLACE) of the parts' own text: no @ of theirs is taken for a placeholder.
string(REPLACE "@STYLE_HASH@" "${style_hash}" page "${page}")
string(REPLACE "@SCRIPT_HASH@" "${script_hash}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@WORKER@" "${worker}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
