#pragma once
// Settings of the build, not of the level data: the advert service's game ids and rewarded unit ids, and the
// address the ending's video button opens. Override any of them at configure time, e.g.
//   cmake -DCMAKE_CXX_FLAGS='-DGAME_ADS_ANDROID_GAME_ID=\"1234567\"' ...
// Behaviours take them as the defaults of their fields; nothing else spells them out.
#ifndef GAME_ADS_ANDROID_GAME_ID
#define GAME_ADS_ANDROID_GAME_ID "5100001"
#endif
#ifndef GAME_ADS_IOS_GAME_ID
#define GAME_ADS_IOS_GAME_ID "5100002"
#endif
#ifndef GAME_ADS_ANDROID_REWARDED_UNIT
#define GAME_ADS_ANDROID_REWARDED_UNIT "Rewarded_Android"
#endif
#ifndef GAME_ADS_IOS_REWARDED_UNIT
#define GAME_ADS_IOS_REWARDED_UNIT "Rewarded_iOS"
#endif
#ifndef GAME_ENDING_VIDEO_URL
#define GAME_ENDING_VIDEO_URL "https://www.youtube.com/results?search_query=endless+halls+ending"
#endif

namespace game::BuildSettings {
inline constexpr const char* kAndroidGameId = GAME_ADS_ANDROID_GAME_ID;
inline constexpr const char* kIOSGameId = GAME_ADS_IOS_GAME_ID;
inline constexpr const char* kAndroidRewardedUnitId = GAME_ADS_ANDROID_REWARDED_UNIT;
inline constexpr const char* kIOSRewardedUnitId = GAME_ADS_IOS_REWARDED_UNIT;
inline constexpr const char* kEndingVideoUrl = GAME_ENDING_VIDEO_URL;
}  // namespace game::BuildSettings
