# Installation and the Linux packages (CPack): a .deb and a portable .tar.gz.
# The tree, relative to the prefix (/usr in the .deb, the unpacked folder in the archive):
#   games/velmora                  launcher: starts the game in its data directory
#   lib/games/velmora/velmora      the game
#   share/games/velmora/Data/      the content, with Data/Engine/VEXOR.so
#   share/applications/, share/icons/hicolor/   desktop entry and icons
# The launcher finds the others relative to itself, so both packages share this tree.
set(VELMORA_DATA_DIR share/games/velmora)

install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/linux/velmora DESTINATION games)
install(TARGETS velmora RUNTIME DESTINATION lib/games/velmora)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Data DESTINATION ${VELMORA_DATA_DIR}
  PATTERN README.txt EXCLUDE)
if(TARGET vexor)
  install(TARGETS vexor LIBRARY DESTINATION ${VELMORA_DATA_DIR}/Data/Engine)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/velmora.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/velmora-48.png
  DESTINATION share/icons/hicolor/48x48/apps RENAME velmora.png)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/velmora-256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME velmora.png)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small side-view adventure game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME velmora-${PROJECT_VERSION}-linux-x86_64)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "small side-view adventure game
 Walk, jump, dive and swim through one level, talk to the people standing in it,
 recall your memories and find out what happened. Texts are in Russian.")
# The SDL runtime libraries come from the dependencies dpkg-shlibdeps finds in the game and
# its engine library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
