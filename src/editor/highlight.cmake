target_sources(velmora_core PRIVATE languagedefinition.h languagedefinition.cpp)
target_sources(velmora_gui PRIVATE lexer.h lexer.cpp)
