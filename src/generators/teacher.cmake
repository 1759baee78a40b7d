# The teacher dialog: the generator and its JSON entry for the command line (logic),
# and the form "Lehrer Dialog".
target_sources(velmora_core PRIVATE teacher.h teacher.cpp teachertemplates.h teacherjson.h teacherjson.cpp)
target_sources(velmora_gui PRIVATE lehrer.h lehrer.cpp)
