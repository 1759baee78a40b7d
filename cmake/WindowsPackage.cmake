# The Windows folder and its zip. `cmake --install` lays out, beside the programs: the
# DLLs they import, found from the import tables of the programs and plugins (and of
# those DLLs in turn) in Qt's and MinGW's folders; the Qt plugins a window needs; and
# share/velmora/. CPack's ZIP generator packs that folder as
# velmora-VERSION-windows-x64.zip.

# Platform plugins: qwindows for the desktop, qoffscreen for runs without a screen (CI,
# pipelines); the style plugin gives the native look.
set(_velmora_qt_plugins
  platforms Qt6::QWindowsIntegrationPlugin
  platforms Qt6::QOffscreenIntegrationPlugin
  styles Qt6::QWindowsVistaStylePlugin)
set(_velmora_plugin_files "")
while(_velmora_qt_plugins)
  list(POP_FRONT _velmora_qt_plugins _folder _target)
  if(NOT TARGET ${_target})
    message(FATAL_ERROR "The Qt for Windows lacks the plugin ${_target}.")
  endif()
  install(FILES $<TARGET_FILE:${_target}> DESTINATION ${VELMORA_INSTALL_BINDIR}/${_folder})
  list(APPEND _velmora_plugin_files "${_folder}/$<TARGET_FILE_NAME:${_target}>")
endwhile()

# Qt's own texts in German (buttons of message boxes, context menus): the translation
# files are the same on every system, so the build machine's copy is shipped. qt.conf
# tells Qt that its plugins and translations lie in the program's folder.
find_file(VELMORA_QTBASE_DE qtbase_de.qm
  PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(VELMORA_QTBASE_DE)
  install(FILES ${VELMORA_QTBASE_DE} DESTINATION ${VELMORA_INSTALL_BINDIR}/translations)
else()
  message(WARNING "qtbase_de.qm not found (Debian package qt6-translations-l10n): "
    "Qt's own texts stay English in the Windows build.")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION ${VELMORA_INSTALL_BINDIR})

# Where the imported DLLs are: Qt's bin folder (QScintilla's DLL lies there too) and the
# compiler's runtime folders.
set(_velmora_dll_dirs "$<TARGET_FILE_DIR:Qt6::Core>")
foreach(_dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The compiler ${CMAKE_CXX_COMPILER} does not know where ${_dll} is.")
  endif()
  get_filename_component(_dir "${_path}" DIRECTORY)
  get_filename_component(_dir "${_dir}" REALPATH)
  list(APPEND _velmora_dll_dirs "${_dir}")
endforeach()

# objdump of the compiler's binutils reads the import tables.
set(VELMORA_OBJDUMP "${CMAKE_OBJDUMP}")
if(NOT EXISTS "${VELMORA_OBJDUMP}")
  find_program(VELMORA_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)
endif()

install(CODE "set(_velmora_programs \"$<TARGET_FILE_NAME:velmora>;$<TARGET_FILE_NAME:velmora-cli>;$<TARGET_FILE_NAME:velmora-grammar>\")
set(_velmora_plugins \"${_velmora_plugin_files}\")
set(_velmora_dll_dirs \"${_velmora_dll_dirs}\")
set(_velmora_objdump \"${VELMORA_OBJDUMP}\")
set(_velmora_bindir \"${VELMORA_INSTALL_BINDIR}\")")
install(CODE [[
  set(_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${_velmora_bindir}")
  set(_exes "")
  foreach(_p IN LISTS _velmora_programs)
    list(APPEND _exes "${_root}/${_p}")
  endforeach()
  set(_mods "")
  foreach(_p IN LISTS _velmora_plugins)
    list(APPEND _mods "${_root}/${_p}")
  endforeach()
  # The DLLs by name, without regard to case (an import table says KERNEL32.dll or
  # Qt6Core.dll as it likes; this machine's folders are case-sensitive): the first
  # folder that holds a name wins.
  set(_names "")
  set(_paths "")
  foreach(_dir IN LISTS _velmora_dll_dirs)
    file(GLOB _cands "${_dir}/*.dll" "${_dir}/*.DLL")
    foreach(_c IN LISTS _cands)
      get_filename_component(_n "${_c}" NAME)
      string(TOLOWER "${_n}" _n)
      list(FIND _names "${_n}" _at)
      if(_at LESS 0)
        list(APPEND _names "${_n}")
        list(APPEND _paths "${_c}")
      endif()
    endforeach()
  endforeach()
  # From the programs and plugins through the import tables, DLL after DLL.
  set(_queue ${_exes} ${_mods})
  set(_seen "")
  set(_system "")
  while(_queue)
    list(POP_FRONT _queue _file)
    execute_process(COMMAND "${_velmora_objdump}" -p "${_file}"
      OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${_velmora_objdump} cannot read ${_file}: ${_err}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" _imports "${_dump}")
    foreach(_i IN LISTS _imports)
      string(REGEX REPLACE "^DLL Name: " "" _i "${_i}")
      string(STRIP "${_i}" _i)
      string(TOLOWER "${_i}" _i)
      list(FIND _seen "${_i}" _at)
      if(_at GREATER_EQUAL 0)
        continue()
      endif()
      list(APPEND _seen "${_i}")
      list(FIND _names "${_i}" _at)
      if(_at LESS 0)
        # What none of those folders holds is Windows' own (kernel32.dll, user32.dll, ...).
        list(APPEND _system "${_i}")
        continue()
      endif()
      list(GET _paths ${_at} _dll)
      file(INSTALL "${_dll}" DESTINATION "${_root}")
      get_filename_component(_n "${_dll}" NAME)
      list(APPEND _queue "${_root}/${_n}")
    endforeach()
  endwhile()
  list(SORT _system)
  list(JOIN _system " " _system)
  message(STATUS "Left to Windows: ${_system}")
]])

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_FILE_NAME "velmora-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
