#pragma once
// The bots' profile pictures (sprite names) with one anonymous silhouette. Draws avoid pictures
// already handed out since the last ClearPick, within five re-draws; an exhausted pool answers
// the silhouette. The last picture of the list is never drawn.
#include <string>
#include <vector>

class PicturesPool {
public:
    std::string _pictureAnonym = "ProfileAnonym";
    std::vector<std::string> _pictures;
    std::vector<int> picked;
    int tries = 0;

    std::string GetRandomPicture();
    const std::string& GetAnonymPicture() const { return _pictureAnonym; }
    const std::string& GetPlayerPicture() const { return _pictureAnonym; }
    void ClearPick() {
        picked.clear();
        tries = 0;
    }

    static PicturesPool Defaults();
};
