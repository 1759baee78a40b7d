target_sources(velmora_core PRIVATE programfolder.cpp settingsstore.cpp)
target_sources(velmora_gui PRIVATE prompts.cpp vek2.cpp
  vek2_knowledge.cpp vek2_highlighting.cpp vek2_generators.cpp vek2_teacher.cpp vek2_tools.cpp vek2_grammar.cpp)
