target_sources(velmora_core PRIVATE builddefinitions.h builddefinitions.cpp completion.h completion.cpp)
target_sources(velmora_gui PRIVATE highlighting.h highlighting.cpp completioncontroller.h completioncontroller.cpp)
