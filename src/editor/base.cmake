target_sources(velmora_gui PRIVATE scripteditor.h scripteditor.cpp editordialogs.h editordialogs.cpp)
