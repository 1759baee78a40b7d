target_sources(velmora_gui PRIVATE documentmanager.h documentmanager.cpp)
