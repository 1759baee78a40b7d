// Konstanten der Beispiel-Modifikation
const int VLM_MAX_GOLD = 500;
const int VLM_LEHRKOSTEN = 5;
const string VLM_DORFNAME = "Grünwalde";
