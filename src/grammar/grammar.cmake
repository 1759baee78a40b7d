# Grammar check: compiled table reader, parse engine, grammar builder (logic) and the
# parser window. The builder program velmora-grammar turns data/Daedalus.grm into the
# shipped table share/velmora/Daedalus.cgt at build time.
target_sources(velmora_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/grammartable.h ${CMAKE_CURRENT_LIST_DIR}/grammartable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parseengine.h ${CMAKE_CURRENT_LIST_DIR}/parseengine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grammarbuilder.h ${CMAKE_CURRENT_LIST_DIR}/grammarbuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scriptcheck.h ${CMAKE_CURRENT_LIST_DIR}/scriptcheck.cpp)
target_sources(velmora_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/testform.h ${CMAKE_CURRENT_LIST_DIR}/testform.cpp)

add_executable(velmora-grammar ${CMAKE_CURRENT_LIST_DIR}/grammar_main.cpp)
target_link_libraries(velmora-grammar PRIVATE velmora_core)
install(TARGETS velmora-grammar RUNTIME DESTINATION bin)

set(VELMORA_GRAMMAR_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../../data/Daedalus.grm)
set(VELMORA_GRAMMAR_TABLE ${CMAKE_BINARY_DIR}/share/velmora/Daedalus.cgt)
add_custom_command(OUTPUT ${VELMORA_GRAMMAR_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/velmora
  COMMAND velmora-grammar --quiet ${VELMORA_GRAMMAR_SOURCE} ${VELMORA_GRAMMAR_TABLE}
  DEPENDS velmora-grammar ${VELMORA_GRAMMAR_SOURCE}
  COMMENT "Building Daedalus.cgt from Daedalus.grm"
  VERBATIM)
add_custom_target(velmora_grammar_table ALL DEPENDS ${VELMORA_GRAMMAR_TABLE})
# Everything that depends on the shipped data (program, CLI, tests) gets the table too.
# velmora_data is defined by the parent folder after this one, hence the deferred call.
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/.. CALL add_dependencies velmora_data velmora_grammar_table)
install(FILES ${VELMORA_GRAMMAR_TABLE} DESTINATION share/velmora)
