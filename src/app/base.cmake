target_sources(velmora_core PRIVATE programfolder.h programfolder.cpp settingsstore.h settingsstore.cpp
  commandline.h commandline.cpp captionfile.h captionfile.cpp)
target_sources(velmora_gui PRIVATE prompts.h prompts.cpp vek2.h vek2.cpp vek2_shell.cpp vek2_project.cpp
  sortedlistwidget.h sortedlistwidget.cpp startup.h startup.cpp
  vek2_knowledge.cpp vek2_highlighting.cpp vek2_generators.cpp vek2_teacher.cpp vek2_tools.cpp vek2_grammar.cpp vek2_symbols.cpp)
