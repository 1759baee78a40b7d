// Tagebuch-Einträge der Beispiel-Modifikation
const string TOPIC_VLM_Kraeuter = "Kräuter für Alwa";
const string TOPIC_VLM_Brunnen = "Der Brunnen von Grünwalde";
const string TOPIC_VLM_Handel = "Händler in Grünwalde";
