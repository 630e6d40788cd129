// The text-screen dialogs of lsystem: title, drive and directory, loading
// and saving, the main menu, inventing a fractal, size, stage, grid and the
// printout.
#include <functional>

#include "colours.h"
#include "kit.h"
#include "lsystem.h"
#include "platform/platform.h"
#include "prompt.h"
#include "turtle.h"

namespace lsystem {

using namespace mw;

namespace {

std::string text(long v) { return std::to_string(v); }

// A line read with ReadLine, cut to the length of the field it goes into.
std::string readname() {
    // The limit of 30 holds for file names and for the path typed in choosedirectory alike; what
    // goes beyond it is dropped without a message.
    std::string s = ReadLine();
    // Cut only when too long: resize on a shorter string would pad it with NUL characters, which
    // would then end up in the file name.
    if (s.size() > 30) s.resize(30);
    return s;
}

// A refused answer: the tone, the next line if the answer left the cursor
// within one, and the label that the question starts with again.
void refuseandask(std::string_view label = {}) {
    // The tone comes first, then a fresh line if the cursor is not in column 1. With the empty
    // default label nothing is written after that, and the next answer starts at the left edge.
    refusaltone();
    if (WhereX() != 1) WriteLn();
    Write(label);
}

// readint for values the prompt takes but the program cannot use: they are
// refused with the tone and asked for again, and the old value stays meanwhile.
void readintwhere(int16_t& value, const std::function<bool(int16_t)>& usable, std::string_view label = {}) {
    askuntil(value, [](int16_t& v) { readint(v); }, usable, [&] { refuseandask(label); });
}

// readreal for a value that is to be stored in a parameter file: one the file
// cannot hold is refused; the value is kept as the file will give it back.
void readstorable(double& value, int width, int decimals) {
    // The test runs on the number as typed, the rounding follows once it is accepted. So the value
    // in memory equals the one a later load returns, and a picture does not change by being saved.
    askuntil(value, [&](double& v) { readreal(v, width, decimals); }, realfits, [] { refuseandask(); });
    value = roundreal(value);
}

// A key of the menus and the file it stands for. The name carries neither path nor extension,
// because loadfractal puts datadir in front and .LIN behind.
struct builtinchoice {
    char key;
    const char* file;
};
// morefractals lets through these keys except m, which the main menu shows. A fractal added here
// for that dialog also needs its line of text and its case there, or the key is ignored.
const builtinchoice builtinchoices[] = {
    {'k', "Koch"},    {'i', "zweig"},   {'m', "muster"},  {'r', "Kraut-f"},  {'d', "Dolde2f"},
    {'w', "wedel"},   {'b', "buschen"}, {'c', "Drachen"}, {'3', "tribaumf"},
};

// Returns nullptr for a key outside the table, which loadfractal takes as the request to ask for a
// file name. The names are literals, so the pointer stays valid.
const char* builtinfor(char choice) {
    for (const builtinchoice& b : builtinchoices)
        if (b.key == choice) return b.file;
    return nullptr;
}

// Replaces name with the answer. listfiles clears the screen first, so a message that has to be
// read must be confirmed before this is called; loadfractal waits for Enter for that reason.
void filechoice(const lsystemstate& st, std::string& name) {
    listfiles(st);
    WriteLn();
    WriteLn();
    WriteLn("Eine dieser Dateien kann geladen werden. ");
    WriteLn();
    WriteLn("Gib den Dateinamen ein, Muster:    kraut ");
    Write("    ohne Pfad und .LIN             ");
    name = readname();
}

// Indexed with the same number as lin.rule, so the order must follow the rule constants: F to
// minus, V to R, A to D are each walked as a range. The first character must be the rule's own
// symbol, since picturetext compares it with the rule's text.
const char* const rulelabels[rulecount] = {
    "F_regel:  ", "f_Regel:  ", "+_Regel:  ", "-_Regel:  ", "V_Regel:  ", "v_Regel:  ",
    "L_Regel:  ", "R_Regel:  ", "A_Regel:  ", "B_Regel:  ", "C_Regel:  ", "D_Regel:  ",
};

void readrule(linrecord& lin, int i) {
    WriteLn(rulelabels[i]);
    readstring(lin.rule[i]);
    WriteLn();
}

}  // namespace

void colourdialog(lsystemstate& st) {
    // The qualification is needed: this function has the same name and would hide the one from mw.
    mw::colourdialog({.clear = true,
                      .intro = {"Im Modus SchwarzWeiß  ",
                                "         <DRUCK> oder <SH><Druck> ein gedruckts Bild möglich."},
                      .modechoice = true,
                      .startline = "Anfangsbelegung    Hintergrund 0, Stift_a 5, Stift_b  2"},
                     {{"Hintergrundfarbe: ", st.background, 0},
                      {"Zeichenfarbe a   : ", st.pena, 15},
                      {"Zeichenfarbe b    : ", st.penb, 15}},
                     &st.mode);
}

void titlescreen() {
    ClrScr();
    for (int i = 0; i < 4; ++i) WriteLn();
    const char* const lines[] = {
        "           ************************************************",
        "           *         Z w e i g - F r a k t a l e          *",
        "           *         -------------------------            *",
        "           *           mit Lindenmayer-Systemen           *",
        "           ************************************************",
        "           ************************************************",
        "           * Hinter einigen Buchstaben sind Turtlegraphik-*",
        "           * befehle verborgen. Es wird ein Wort erzeugt, *",
        "           * das dann in ein Turlegraphikbild umgesetzt   *",
        "           * wird.                                        *",
        "           * Ausgang ist ein AXIOM , das entweder aus den *",
        "           * Grundbefehlen selbst, oder aus Worten der    *",
        "           * Grundbefehle besteht.                        *",
        "           * Weiter gibt es ein System von Ersetzungs-    *",
        "           * REGELN, die angeben, wie die nächste Stufe   *",
        "           * aus der vorigen entstehen soll.              *",
        "           *                                              *",
        "           *                                              *",
        "           ************************************************",
        "           *                                              *",
        "           * Taste  ╝  drücken                            *",
    };
    // The table is written in UTF-8 and converted line by line on its way to the screen, so a new
    // line needs no mark of its own.
    for (const char* line : lines) WriteLn(utf8tocp437(line));
    // The result is dropped: whichever key onekey returns ends the title, not just the one named
    // on the screen.
    onekey();
}

// Sets st.datadir and nothing else; the directory is not opened here. The fixed choices end in a
// backslash because loadfractal and savefractal join the file name directly to the path.
void choosedirectory(lsystemstate& st) {
    ClrScr();
    WriteLn("Der Pfad für die Lin-Dateien *.LIN ist      "_cp);
    WriteLn(std::string(39, ' ') + st.datadir);
    WriteLn("<╝>   Einstellung beibehalten"_cp);
    WriteLn();
    WriteLn("<1>   a:\\");
    WriteLn("<2>   b:\\");
    WriteLn("<3>   a:\\LinDATEN\\");
    WriteLn("<4>   b:\\LinDATEN\\");
    WriteLn("<5>   c:\\FRAKTALE\\LinDATEN\\");
    WriteLn("<6>   neue Angabe ist nötig"_cp);
    WriteLn(std::string(47, '-'));
    WriteLn("Bitte wählen Sie ╝ oder 1...6     :"_cp);
    WriteLn();
    Write("     ");
    // The letters a, b and c are accepted beside the digits: b does the same as 2, c the same as
    // 5. A key without a case, Enter among them, leaves datadir as it was.
    switch (onekey()) {
        case '1': case 'a': st.datadir = "a:\\"; break;
        case '2': case 'b': st.datadir = "b:\\"; break;
        case '3': st.datadir = "a:\\LinDATEN\\"; break;
        case '4': st.datadir = "b:\\LinDATEN\\"; break;
        case '5': case 'c': st.datadir = "c:\\Fraktale\\LinDATEN\\"; break;
        case '6':
            Write("vollständiger Pfad für LinDATEN : "_cp);
            st.datadir = readname();
            break;
        default: break;
    }
    WriteLn();
}

void listfiles(const lsystemstate& st) {
    ClrScr();
    WriteLn("Vorhanden Lindenmayer-Fraktale :");
    WriteLn();
    // Names are set flush right in fields of 16: one of 5 characters gets 11 blanks in front. The
    // size test also guards the subtraction, which is unsigned and would wrap to a huge count for
    // a name longer than 16. No line ends are written between the names.
    for (const std::string& name : linfilenames(st.datadir)) Write(name.size() < 16 ? std::string(16 - name.size(), ' ') + name : name);
}

// A key from the table is tried at once, another one leads to the list of files. If the first try
// fails, the second asks for a name in both cases. Returns false after two failures, with st
// unchanged.
bool loadfractal(lsystemstate& st, char choice) {
    std::string name;
    if (const char* b = builtinfor(choice))
        name = b;
    else
        filechoice(st, name);
    // The parameter set takes the file whole or stays as it was.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Made anew for each attempt, so that what a broken file left behind reaches neither
        // st.lin nor the second try.
        linrecord lin;
        loadresult r = readlinfile(st.datadir + name + ".LIN", lin);
        if (r == loadresult::loaded) {
            st.lin = lin;
            // The stage must not be negative, the same rule that stagedialog keeps: a saved -1
            // becomes 0, a saved 4 stays 4. The step lengths are not worked out here; they follow
            // from stage, factor and start sizes in computesteps.
            st.stage = lin.savedstage < 0 ? 0 : lin.savedstage;
            return true;
        }
        if (r == loadresult::missing)
            WriteLn("Die Datei gibt es nicht. Lies die Liste genauer.  <╝>"_cp);
        else
            WriteLn("Die Datei ist unvollständig oder nicht lesbar.  <╝>"_cp);
        waitenter();
        // Asked again after the first failure only; after the second, a new name would have no
        // attempt left to use it.
        if (attempt == 1) filechoice(st, name);
    }
    return false;
}

// Title and file name are put into st.lin while the questions are asked, so they are part of the
// record that is written at the end.
void savefractal(lsystemstate& st) {
    WriteLn("Wie soll das Fraktal ausführlich heißen?"_cp);
    readstring(st.lin.title);
    WriteLn();
    for (;;) {
        listfiles(st);
        WriteLn();
        WriteLn("Gib den neuen Dateinamen ein, Muster:          meinWeg");
        WriteLn("    erfinde einen Namen                       ");
        Write("    (max 8 Buchst.,ohne Erweiterung .LIN)      ");
        st.lin.filename = readname();
        // Built just as loadfractal builds it, so a name given here finds the same file when it is
        // typed there.
        if (!linfileexists(st.datadir + st.lin.filename + ".LIN")) break;
        WriteLn("Die Datei gibt es schon, denke dir einen neuen Namen aus!");
        WriteLn("Ausstieg mit <e> , sonst beliebige Taste");
        if (onekey() == 'e') break;
    }
    // A failed write is reported and nothing more: the parameters, with the new title and file
    // name, stay in memory and can be saved again elsewhere.
    if (!writelinfile(st.datadir + st.lin.filename + ".LIN", st.lin)) {
        WriteLn();
        WriteLn("Die Datei konnte nicht geschrieben werden. Laufwerk und Pfad prüfen.  <╝>"_cp);
        waitenter();
    }
}

// Writes the menu and reads no key. Title, stage and mode are taken from st at the moment of the
// call, so a change shows when the menu is written again.
void mainmenu(const lsystemstate& st) {
    ClrScr();
    WriteLn("****************************   MENÜ   *****************************"_cp);
    WriteLn();
    WriteLn("Auswahl des Fraktals                      Es gilt Fraktal " + st.lin.title + " .");
    WriteLn("    <k> Kochkurve");
    WriteLn("    <i> Zweig farbig");
    WriteLn("    <m> Muster");
    WriteLn("    <+> weitere Fraktale");
    WriteLn("    <#> EIGENE ERFINDUNG oder Variation des jetzigen Fraktals");
    WriteLn();
    WriteLn("<g> Anpassen der Größe an den Bildschirm"_cp);
    WriteLn("<ä> Änderung der Stufe ,          gewählt ist Stufe = "_cp + text(st.stage));
    WriteLn();
    WriteLn("<z> ZEICHNEN ");
    WriteLn("<w> Wort für das FRAKTAL anzeigen."_cp);
    WriteLn("<d> Druck der Parameter und der ersten drei Worte");
    WriteLn("<s> Speichern der Parameter dieses Fraktals ");
    WriteLn("<l> Laden der Parameter eines anderen Fraktals ");
    WriteLn();
    WriteLn("<f> Farbenwahl bzw  Bilder in  schwarz-weiß"_cp);
    WriteLn("                          gewählt ist der Modus "_cp + st.mode);
    WriteLn("<x> Gitter überlagern"_cp);
    WriteLn();
    WriteLn("<e> Ende");
}

void morefractals(lsystemstate& st) {
    ClrScr();
    const char* const lines[] = {
        "i  Zweig farbig  ", "r  Kraut farbig     ", "d  Dolde farbig     ", "w  Wedel      ", "b  Buschen    ",
        "k  Kochkurve  ",    "c  Drachen    ",        "3  ternärer Baum  farbig", "Bitte wählen ",
    };
    for (const char* line : lines) WriteLn(utf8tocp437(line));
    // Held as an int and narrowed only inside the cases, where it is known to be one of eight
    // plain characters.
    int key = onekey();
    switch (key) {
        case 'i': case 'r': case 'd': case 'w': case 'b': case 'k': case 'c': case '3':
            // The result can be ignored: loadfractal has already told the user of a failure and
            // left the old fractal in place.
            loadfractal(st, static_cast<char>(key));
            break;
        default: break;
    }
}

// Shared by invent and sizedialog. It changes lin.factor, but stepf and stepv keep their old
// lengths until computesteps runs.
void reduction(lsystemstate& st) {
    linrecord& lin = st.lin;
    WriteLn("~~~~~~~~~~~~~~~  Verkleinerung   ~~~~~~~~~~~~~~~~~~~~~~~~~");
    WriteLn("Rational <q>  oder reell  <r> ?  ");
    // Everything but exactly "q" means a decimal factor. The answer is kept in the record, because
    // printout uses it to decide whether the fraction is printed too.
    readstring(lin.factorkind);
    WriteLn();
    if (lin.factorkind == "q") {
        WriteLn("Verkleinerungsfaktor pro Stufe ist: " + text(lin.numerator) + " / " + text(lin.denominator) +
                " bzw: " + fmtreal(lin.factor, 0, 4));
        WriteLn("Eingabe von Zähler und Nenner einzeln:"_cp);
        Write("Zähler "_cp);
        readint(lin.numerator);
        WriteLn("  durch  ");
        Write("Nenner ");
        // A denominator of 0 would leave the factor undefined.
        readintwhere(lin.denominator, [](int16_t v) { return v != 0; }, "Nenner ");
        // The cast must come before the division: 1 / 2 in whole numbers would give 0 instead of
        // 0.5. Rounding makes the factor the one the file will give back, as readstorable does in
        // the other branch.
        lin.factor = roundreal(static_cast<double>(lin.numerator) / lin.denominator);
        WriteLn();
    } else {
        Write("Faktor als Dezimalzahl: ");
        readstorable(lin.factor, 1, 4);
        WriteLn();
    }
    WriteLn("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
}

// Works directly on st.lin, so it varies the current fractal and each accepted answer counts at
// once; there is no way back to the old parameters from here. The order is axiom, rules, blocks,
// block rules, angles, factor.
void invent(lsystemstate& st) {
    linrecord& lin = st.lin;
    ClrScr();
    const char* const lines[] = {
        "##########   Fraktal erfinden ##########################",
        "",
        "Grundelement:   F  = 1 Schritt,Typ 1, vorwärts zeichnen ",
        "Grundelement:   f  = 1 Schritt,Typ 1, vorwärts springen ",
        "Grundelement:   +  = 1 Winkelschritt,Typ a, linksherum ",
        "Grundelement:   -  = 1 Winkelschritt,Typ a, rechtsherum ",
        "Grundelement:   (  = Knoten setzen ",
        "Grundelement:   )  = Knoten schließen ",
        "###########   Weitere Elemente ##########################",
        "Element:        V  = 1 Schritt,Typ 2, vorwärts zeichnen ",
        "Element:        v  = 1 Schritt,Typ 2, vorwärts springen ",
        "Element:        L  = 1 Winkelschritt,Typ b, linksherum ",
        "Element:        R  = 1 Winkelschritt,Typ b, rechtsherum ",
        "%%%%%%%%%%%%%  Farben %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        "Durch Einfügen einer der folgenden Ziffern können Farben",
        "eingestellt werden: 1 hellblau,  2 grün,   3 türkis",
        "                 4 rot, 5 lila,  6 Ocker,  9 weiß",
        "#############  Axiom und Ersetzungsregeln #############",
    };
    for (const char* line : lines) WriteLn(utf8tocp437(line));
    Write("AXIOM   ");
    readstring(lin.axiom);
    WriteLn();
    WriteLn("Gib die Ersetzungsregeln ein:");
    for (int i = ruleF; i <= ruleminus; ++i) readrule(lin, i);
    WriteLn();
    for (int i = ruleV; i <= ruleR; ++i) readrule(lin, i);
    WriteLn();
    WriteLn("############  Bausteine aus diesen Elementen #############");
    WriteLn("Gibt es Bausteine oder soll es sie geben?  <j>, <n> oder ╝"_cp);
    // The answer is stored as typed and compared with "j" wherever blocks matter, here as in
    // picturetext, printout and printoutwork; another answer counts as no.
    readstring(lin.hasblocks);
    WriteLn();
    if (lin.hasblocks == "j") {
        WriteLn("Gib Worte aus den Elementen als Bausteine an:");
        WriteLn("Diese Worte werden erst ganz zum Schuß für A,B... eingesetzt."_cp);
        WriteLn("Man kann vier Bausteine angeben.");
        WriteLn("                      !!!!! Die Regeln für A,B... folgen später !!!"_cp);
        for (int i = 0; i < blockcount; ++i) {
            WriteLn(std::string("Baustein ") + char('A' + i) + ":  ");
            // A block that contains itself would never be drawn to its end.
            for (;;) {
                // Edited as a copy, so a refused word never gets into the record and the next try
                // starts from the old one again.
                std::string word = lin.block[i];
                readstring(word);
                // Finds detours as well: with A = "FB", the word "A" for B is refused, since B
                // leads to A and A back to B. Blocks not yet asked for take part with their old
                // words.
                if (!blockcontainsitself(lin.block, i, word)) {
                    lin.block[i] = word;
                    break;
                }
                playtone(220, 200);
                WriteLn();
            }
            WriteLn();
        }
    }
    WriteLn("##################  Regeln ################################# ");
    // Without blocks these four rules are not asked for and keep their former text; picturetext
    // and printout then leave them out.
    if (lin.hasblocks == "j")
        for (int i = ruleA; i <= ruleD; ++i) readrule(lin, i);

    ClrScr();
    WriteLn("~~~~~~~  piep   ~~~~~~  Winkel  eingeben  ~~~~~~~~~~~~~~~");
    playtone(440, 200);
    WriteLn("Winkelschritte in Grad: [+,R links herum], [ -,R rechtsherum,Uhr]");
    WriteLn("Welcher Winkelschritt in Grad für Typ a    +,-            "_cp);
    // Both angles go through readstorable, so that the small errors of a rounded angle, which add
    // up over many turns, are the same before and after saving.
    readstorable(lin.anglea, 4, 3);
    WriteLn();
    WriteLn("Welcher Winkelschritt in Grad für Typ b    L,R            "_cp);
    readstorable(lin.angleb, 4, 3);
    WriteLn();
    reduction(st);
}

void sizedialog(lsystemstate& st) {
    linrecord& lin = st.lin;
    ClrScr();
    WriteLn("~~~~~~~~~   Größe anpassen, Ganze Zahlen eingeben ~~~~~~~~~~~~~~"_cp);
    WriteLn("Welche Startgröße  für Typ 1  F   ( bis 640 ) "_cp);
    // This is the step at stage 0. steplength multiplies it by the factor once per stage: 400 with
    // factor 0.5 gives 200, 100 and, at stage 3, 50.
    readint(lin.startsize1);
    WriteLn();
    WriteLn("Welche Startgröße  für Typ 2  V    ( bis 640 ) "_cp);
    readint(lin.startsize2);
    WriteLn();
    // Asked here as well as in invent, so that a picture can be fitted to the screen without
    // entering the rules again.
    reduction(st);
    WriteLn();
    WriteLn("**************** auf dem Bildschirm platzieren ****************");
    playtone(440, 200);
    WriteLn("Welcher Startpunkt?  ");
    WriteLn("Gib die x-Koordinate ein  (bis " + text(GetMaxX()) + " )");
    readint(lin.startx);
    WriteLn();
    WriteLn("Gib die y-Koordinate ein  (bis " + text(GetMaxY()) + " )");
    readint(lin.starty);
    WriteLn();
    WriteLn("Welche Startrichtung der Turtle ?    ---> =0   ^ = - 90 usw.");
    WriteLn("---> =0   v=90   ^ = - 90 und entsprechend andere ganze Zahlen.");
    // Degrees, counted clockwise on the screen as the prompt shows: 0 points right, 90 down, -90
    // up.
    readint(lin.startdir);
    WriteLn();
    WriteLn("****************************************************************");
}

void stagedialog(lsystemstate& st) {
    WriteLn("Welche Stufe soll jetzt gezeichnet werden ?  ");
    // A negative stage would never reach the word of stage 0.
    readintwhere(st.stage, [](int16_t v) { return v >= 0; });
    WriteLn();
    // The steps depend on the stage, so they are renewed at once. A start size of 100 with factor
    // 0.5 comes to 0.39 at stage 8, which rounds to 0; computesteps then warns by itself, and the
    // chosen stage stays.
    computesteps(st);
}

void griddialog(lsystemstate& st) {
    WriteLn("Einfügung eines Gitters j/n"_cp);
    readstring(st.gridwanted);
    WriteLn();
    if (st.gridwanted == "j") {
        Write(" Gitterweite in Pixeln eingeben: ");
        // The width is asked for only when a grid is wanted, and 0 or less is refused; after a no
        // the former width is kept.
        readintwhere(st.gridwidth, [](int16_t v) { return v >= 1; });
        WriteLn();
    } else {
        st.gridwanted.assign(1, 'n');  // any other answer means no grid
    }
}

// Collects the parameters as one string in which each line, the last included, ends with a
// newline. It reads st and writes nothing to the screen.
std::string picturetext(const lsystemstate& st) {
    const linrecord& lin = st.lin;
    std::string t;
    auto line = [&](const std::string& l) { t += l + "\n"; };
    if (!lin.title.empty()) line(lin.title);
    line("AXIOM   " + lin.axiom);
    const bool blocks = lin.hasblocks == "j";
    for (int i = 0; i < rulecount; ++i) {
        // For the rule of F, the text "F" matches the label's first character and is skipped,
        // while "F+F" gives the line "F_regel: F+F".
        std::string label = rulelabels[i];
        // A rule that keeps its symbol says nothing.
        if (lin.rule[i].empty() || lin.rule[i] == label.substr(0, 1) || (!blocks && i >= ruleA && i <= ruleD)) continue;
        // Takes off the blanks that align the labels on screen. Every label has a colon before
        // them, so the search always finds something.
        label.erase(label.find_last_not_of(' ') + 1);
        line(label + " " + lin.rule[i]);
    }
    line("Winkelschritt  für Typ a    +,-   "_cp + fmtreal(lin.anglea, 4, 2));
    line("Winkelschritt  für Typ b    L,R   "_cp + fmtreal(lin.angleb, 4, 2));
    line("Verkleinerungsfaktor pro Stufe :  " + fmtreal(lin.factor, 0, 4));
    line("Stufe " + text(st.stage));
    return t;
}

// All questions come before the first line is sent to the printer. After that come the parameters
// and last the words, which can be long and may be broken off.
void printout(lsystemstate& st) {
    // A reference, not a copy: the title typed below goes into st.lin and is printed through lin.
    const linrecord& lin = st.lin;
    WriteLn("!!!!!!!!!  Soll wirklich gedruckt werden?   nein <n>   ja <╝>"_cp);
    if (onekey() == 'n') return;
    WriteLn("Gib der Figur einen Namen: (und sonstige aktuelle Angaben)  ");
    readstring(st.lin.title);
    WriteLn();
    WriteLn("Bis zur wievielten Stufe soll das Wort gedruckt werden?  ");
    int16_t printstage = 3;
    // A stage whose words could never be printed is refused like a negative one.
    readintwhere(printstage, [&](int16_t v) { return v >= 0 && printoutwork(lin, v, maxprintoutwork) <= maxprintoutwork; });
    WriteLn();

    LstWriteLn("########## Fraktal ####################################");
    LstWriteLn(lin.title);
    LstWriteLn("########## erstellt mit dem Lindenmayer-System ########");
    LstWriteLn("AXIOM   " + lin.axiom);
    bool blocks = lin.hasblocks == "j";
    if (blocks) {
        const char* const labels[blockcount] = {"A-Baustein:  ", "B_Baustein:  ", "C_Baustein:  ", "D_Baustein:  "};
        for (int i = 0; i < blockcount; ++i) LstWriteLn(labels[i] + lin.block[i]);
        LstWriteLn();
    }
    LstWriteLn("Ersetzungsregeln :");
    for (int i = ruleF; i <= ruleminus; ++i) LstWriteLn(rulelabels[i] + lin.rule[i]);
    LstWriteLn();
    for (int i = ruleV; i <= ruleR; ++i) LstWriteLn(rulelabels[i] + lin.rule[i]);
    LstWriteLn();
    if (blocks) {
        for (int i = ruleA; i <= ruleD; ++i) LstWriteLn(rulelabels[i] + lin.rule[i]);
        LstWriteLn();
    }
    LstWriteLn("Winkelschritt  für Typ a    +,-            "_cp + fmtreal(lin.anglea, 4, 2));
    LstWriteLn("Winkelschritt  für Typ b    L,R            "_cp + fmtreal(lin.angleb, 4, 2));
    LstWriteLn("~~~~~~~~~~~~~~~  Verkleinerung   ~~~~~~~~~~~~~~~~~~~~~~~~~");
    // The fraction is printed only if the factor came from it; after a decimal entry numerator and
    // denominator may still hold older values.
    if (lin.factorkind == "q")
        LstWriteLn("Verkleinerungsfaktor pro Stufe :  " + text(lin.numerator) + " / " + text(lin.denominator) + " = " +
                   fmtreal(lin.factor, 0, 4));
    else
        LstWriteLn("Verkleinerungsfaktor pro Stufe :  " + fmtreal(lin.factor, 0, 4));
    LstWriteLn("~~~~~   Größe angepasst~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"_cp);
    LstWriteLn("Startgröße  für Typ 1  F  "_cp + text(lin.startsize1));
    LstWriteLn("Startgröße  für Typ 2  V  "_cp + text(lin.startsize2));
    LstWriteLn();
    LstWriteLn("***********************************************+++++++++++*");
    LstWriteLn();
    LstWriteLn("Startpunkt  ( " + text(lin.startx) + " / " + text(lin.starty) + " )");
    LstWriteLn("Startrichtung der Turtle  " + text(lin.startdir));
    LstWriteLn("---> =0   v=90   ^ = - 90  usw.");
    LstWriteLn();

    // Escape ends the printout; what was printed stays a print job of its own.
    auto printword = [&](int k, outputmode mode) {
        // printline carries an unfinished line from one piece of the word to the next, so it has
        // to start empty for each word.
        st.printline.clear();
        const bool whole = expand(st, k, st.lin.axiom, mode);
        // printchars sends full lines of 70; the rest is sent here, also after a break. A word of
        // 150 characters gives two full lines and one of 10, while one of 140 leaves nothing, and
        // the test avoids a blank line.
        if (!st.printline.empty()) LstWriteLn(st.printline);
        st.printline.clear();
        return whole;
    };
    bool whole = true;
    // The packed words keep the block letters, the full ones below show what the blocks stand for.
    // printoutwork counts this pass only when blocks are in use, so its sum must be changed
    // together with these loops.
    if (blocks)
        for (int k = 0; whole && k <= printstage; ++k) {
            LstWriteLn("Stufe " + text(k) + " gepackt:");
            whole = printword(k, outputmode::printpacked);
            LstWriteLn();
        }
    // The flag is shared with the packed pass, so a break there skips this one too. Each stage is
    // expanded from the axiom again, as no word is kept; printoutwork allows for that repeated way
    // through the lower stages.
    for (int k = 0; whole && k <= printstage; ++k) {
        LstWriteLn("Stufe " + text(k));
        whole = printword(k, outputmode::printfull);
        LstWriteLn();
        LstWriteLn();
    }
}

}  // namespace lsystem
