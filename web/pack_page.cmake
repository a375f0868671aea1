# cmake -DPAGE=index.html -DLICENSE=LICENSE -DFOLDER=package -DNAME=csv2kvn-1.0.0-web
#       -P pack_page.cmake
# The page's release archive: FOLDER/NAME.zip with the one folder NAME/ (index.html and
# LICENSE.txt), and NAME.zip.sha256 beside it in sha256sum's form.
file(REMOVE_RECURSE ${FOLDER}/${NAME} ${FOLDER}/${NAME}.zip ${FOLDER}/${NAME}.zip.sha256)
file(MAKE_DIRECTORY ${FOLDER}/${NAME})
file(COPY_FILE ${PAGE} ${FOLDER}/${NAME}/index.html)
file(COPY_FILE ${LICENSE} ${FOLDER}/${NAME}/LICENSE.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${NAME}.zip --format=zip ${NAME}
                WORKING_DIRECTORY ${FOLDER} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${FOLDER}/${NAME})
file(SHA256 ${FOLDER}/${NAME}.zip hash)
file(WRITE ${FOLDER}/${NAME}.zip.sha256 "${hash}  ${NAME}.zip\n")
