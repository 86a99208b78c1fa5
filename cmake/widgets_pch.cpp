// Anchors the shared precompiled Qt Widgets header; it has no code of its own.
