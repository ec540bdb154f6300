#pragma once
// The kind of source of the record insertion in progress (1: an image
// buffer), read where the size of a new record's image file is estimated.
constexpr int kArcInsertFromBuffer = 1;
int arcInsertionSourceKind();
void arcSetInsertionSourceKind(int kind);

// Sets the kind for the life of the object and restores the one before.
class ArcInsertionSourceScope {
public:
    explicit ArcInsertionSourceScope(int kind) : previous_(arcInsertionSourceKind()) { arcSetInsertionSourceKind(kind); }
    ~ArcInsertionSourceScope() { arcSetInsertionSourceKind(previous_); }
    ArcInsertionSourceScope(const ArcInsertionSourceScope&) = delete;
    ArcInsertionSourceScope& operator=(const ArcInsertionSourceScope&) = delete;

private:
    int previous_;
};
