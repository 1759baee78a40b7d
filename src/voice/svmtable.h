#pragma once
// The voice table of the SVM recorder: the standard voice lines of the 20 voices as the
// script file SVM.d declares them, one instance SVM_n per voice. Each entry is the name
// of the line's voice file (without ".wav") and the text to be spoken, taken from the
// comment behind the assignment:
//
//     MILGreetings = "SVM_7_MILGreetings" ;//Für die Krone!
//
// gives voice 7 the entry SVM_7_MILGreetings, "Für die Krone!".
#include <QList>
#include <QString>
#include <QStringList>

struct SvmEntry {
    QString fileName;
    QString text;
};

class SvmTable {
public:
    static constexpr int kVoices = 20;
    static constexpr int kMaxEntries = 1000;

    enum class ReadResult { Ok, Missing, Unreadable, TooLarge };

    // The entries of voice n (0 to 19), in the file's order.
    const QList<SvmEntry>& voice(int n) const;
    int count(int n) const { return int(voice(n).size()); }

    // Reads an SVM script (Windows-1252). The table is replaced by what the file holds;
    // a file that cannot be read leaves it as it was. What had to be left out (an
    // instance whose voice number is not 0 to 19, entries past 1000 in one voice) is
    // described in German in `problems`, one line each.
    ReadResult read(const QString& path, QStringList* problems = nullptr);
    void readText(const QString& text, QStringList* problems = nullptr);

private:
    QList<SvmEntry> m_voices[kVoices];
};
