#pragma once
// The candidate tracks of a metadata reply: album-level values read once, then every "track" element in
// one pass over the reply. Pure; any thread.

#include <QByteArray>
#include <QList>
#include <QString>

namespace lookup {

struct Candidate {
    QString Title, Artist, Album, Genre, TrackNumber, Year, Composer, AlbumArtist, Conductor, Publisher, RequestID;
};

struct CandidateReply {
    QList<Candidate> Candidates;
    QString LargeCoverParams; // the reply's cover identifier, "" when none
    int Preselected = -1;     // 0-based index of the first candidate with a request id, -1 when none
};

// Reads `reply` (the body as bytes): the first "METADATA" element's content, UTF-8- and entity-decoded
// once; a candidate per "track" element unless all its eleven values are empty.
CandidateReply ReadCandidates(const QByteArray& reply);

} // namespace lookup
