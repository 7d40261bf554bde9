// A stand-in for SDL that has none of its functions, as an unrelated library of that name.
extern "C" int ZobrelStandInMarker() {
    return 0;
}
