target_sources(velmora_gui PRIVATE documentmanager.h documentmanager.cpp documenttabbar.h documenttabbar.cpp)
