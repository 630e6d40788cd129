#include "notice.h"

namespace mw {

std::string noticetext(const notice& n) {
    std::string what;
    switch (n.kind) {
        case noticekind::printerrefused:
            return "Der Drucker " + n.path + " nimmt den Ausdruck nicht an (" + n.detail + ").";
        case noticekind::decimalcomma:
            return "Tipp: Dezimalpunkt statt Komma, oder in den Einstellungen das Dezimalkomma einschalten";
        case noticekind::finercomputing:
            return "Das Bild wird in Druckauflösung berechnet … (Esc: in Bildschirmauflösung)";
        case noticekind::printed: what = "Gedruckt"; break;
        case noticekind::printnotsaved: what = "Ausdruck nicht gespeichert"; break;
        case noticekind::saved: what = "Gespeichert"; break;
        case noticekind::picturesaved: what = "Bild gespeichert"; break;
        case noticekind::picturenotsaved: what = "Bild nicht gespeichert"; break;
        case noticekind::filmsaved: what = "Film gespeichert"; break;
        case noticekind::filmfull: what = "Film bei " + n.detail + " MB beendet"; break;
        case noticekind::filmnotsaved: what = "Film nicht gespeichert"; break;
        case noticekind::nofilm: what = "Kein Film: kein Grafikbild aufgenommen"; break;
    }
    // What is wrong with the path, where there is more to say: "ist eine Datei, kein Ordner".
    if (n.kind == noticekind::printnotsaved && !n.detail.empty()) return what + ": " + n.path + " " + n.detail;
    // A picture's other files lie beside the first, named by their names.
    // Why no picture could be written, as the system says it (a read-only disk, a full one).
    if (n.kind == noticekind::picturenotsaved && !n.detail.empty()) return what + ": " + n.path + " (" + n.detail + ")";
    // Files of it that could not be written are said after those that were.
    if (n.kind == noticekind::picturesaved)
        return what + ": " + n.path + (n.detail.empty() ? "" : ", " + n.detail) +
               (n.missing.empty() ? "" : " – nicht gespeichert: " + n.missing);
    return n.path.empty() ? what : what + ": " + n.path;
}

}  // namespace mw
