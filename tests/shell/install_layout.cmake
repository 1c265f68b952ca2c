# Installs the build into an empty PREFIX and checks that every file a desktop needs is in its
# standard place. Run by ctest: cmake -DBUILD_DIR=… -DPREFIX=… -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/tarnwickfold
  bin/tarnwickfold-chart
  share/applications/tarnwickfold.desktop
  share/pixmaps/tarnwickfold.xpm
  share/icons/hicolor/32x32/apps/tarnwickfold.png
  share/icons/hicolor/64x64/apps/tarnwickfold.png
  share/icons/hicolor/128x128/apps/tarnwickfold.png
  share/icons/hicolor/256x256/apps/tarnwickfold.png)
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(program tarnwickfold tarnwickfold-chart)
  if(IS_DIRECTORY ${PREFIX}/bin/${program} OR NOT EXISTS ${PREFIX}/bin/${program})
    message(FATAL_ERROR "not a program: bin/${program}")
  endif()
endforeach()
# The entry starts the installed program by name and names the installed icon.
file(READ ${PREFIX}/share/applications/tarnwickfold.desktop entry)
foreach(line "Exec=tarnwickfold" "Icon=tarnwickfold" "Type=Application")
  string(FIND "${entry}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
