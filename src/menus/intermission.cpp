// The screens between levels and at the end of a game: the level-completed screen, the victory
// screen, the level-entry banner, the caption before a boss's death replay, the rating picture and
// the high-score table with name entry. Owns the par times and the breathing figure's state.
#include "menus/intermission.h"

#include "game/items.h"
#include "game/level_setup.h"
#include "input/input_manager.h"
#include "menus/endtext.h"
#include "menus/high_scores.h"
#include "menus/panel.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_archive.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/pictures.h"
#include "video/screen.h"
#include "video/text_window.h"
#include "world/gamerec.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Builds each screen out of sight, fades it in, waits for an acknowledgement or a timeout and
// fades out. Big text is made of letter pictures on an 8-pixel grid, and those pictures must be
// loaded before a screen writes and dropped after its last use. The results screen takes its
// numbers from LevelScore, plays them out as a count and stores them per level; the victory screen
// later averages what was stored. The score table is drawn by one routine for viewing and for name
// entry, which edits the name directly in the table's row.
static constexpr int32_t POINTS_PER_SECOND = 500;
// A ratio of 100 % is worth as much as this many seconds under par.
static constexpr int32_t PERFECT_SECONDS = 20;
// ShowLevelResults also spells this amount out in its text, so both must be changed together.
static constexpr int32_t SECRET_FLOOR_BONUS = 15000;
// The last latch picture: the banner shown while a level is entered.
static constexpr int ENTRYBANNERLATCH = 2 + LATCHPICCOUNT - 1;
static constexpr uint8_t RESULTS_BACKGROUND = 127;

// Ten entries per episode, found by episode * 10 + level: episode 2, level 3 (both from 0) is
// entry 23, 02:30. The number is used for scoring and the text for display, so they must agree.
// The last two entries of each ten have par 0, which can never be beaten and so gives no time
// bonus.
const partime partimes[60] = {
    {1.5f, "01:30"}, {2.0f, "02:00"}, {2.0f, "02:00"}, {3.5f, "03:30"}, {3.0f, "03:00"},
    {3.0f, "03:00"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {0, "??:??"}, {0, "??:??"},
    {1.5f, "01:30"}, {3.5f, "03:30"}, {3.0f, "03:00"}, {2.0f, "02:00"}, {4.0f, "04:00"},
    {6.0f, "06:00"}, {1.0f, "01:00"}, {3.0f, "03:00"}, {0, "??:??"}, {0, "??:??"},
    {1.5f, "01:30"}, {1.5f, "01:30"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {3.5f, "03:30"},
    {2.5f, "02:30"}, {2.0f, "02:00"}, {6.0f, "06:00"}, {0, "??:??"}, {0, "??:??"},
    {2.0f, "02:00"}, {2.0f, "02:00"}, {1.5f, "01:30"}, {1.0f, "01:00"}, {4.5f, "04:30"},
    {3.5f, "03:30"}, {2.0f, "02:00"}, {4.5f, "04:30"}, {0, "??:??"}, {0, "??:??"},
    {2.5f, "02:30"}, {1.5f, "01:30"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {4.0f, "04:00"},
    {3.0f, "03:00"}, {4.5f, "04:30"}, {3.5f, "03:30"}, {0, "??:??"}, {0, "??:??"},
    {6.5f, "06:30"}, {4.0f, "04:00"}, {4.5f, "04:30"}, {6.0f, "06:00"}, {5.0f, "05:00"},
    {5.5f, "05:30"}, {5.5f, "05:30"}, {8.5f, "08:30"}, {0, "??:??"}, {0, "??:??"},
};

// The breathing figure: its frame, when it last changed (tics) and the wait before the next
// change, which is short only for the program's very first change.
static int32_t breathframe;
static uint32_t breathlast;
static uint32_t breathgap = 10;

// 70 tics make a second, so milliseconds are multiplied by 7 and divided by 100: 500 ms are 35
// tics.
static uint32_t TicsNow()
{
    return PF_GetTicks() * 7u / 100u;
}

// Made to be called over and over from a wait loop: the short delay keeps the loop from spinning,
// and most calls return before drawing. A change needs more than breathgap tics, 35 or half a
// second after the first. The pictures must still be loaded.
void IntermissionBreathe()
{
    PF_Delay(5);
    const uint32_t now = TicsNow();
    if (now - breathlast <= breathgap)
        return;
    breathframe ^= 1;
    VH_DrawPic(0, 16, breathframe ? INTERMISSION2PIC : INTERMISSION1PIC);
    VH_Present();
    breathgap = 35;
    breathlast = now;
}

// Columns and rows are 8 pixels, but a letter or digit is 16 wide and so takes two columns; '!',
// the apostrophe and ':' take one. Upper and lower case share the same pictures. A newline goes
// back to the starting column and two rows down.
void IntermissionWrite(int32_t column, int32_t row, const char *text)
{
    int x = 8 * column;
    int y = 8 * row;
    for (; *text; text++) {
        const char c = *text;
        int chunk = -1;
        int advance = 16;
        if (c == '\n') {
            x = 8 * column;
            y += 16;
            continue;
        }
        if (c == ' ') {
            x += 16;
            continue;
        }
        if (c == '!' || c == '\'' || c == ':') {
            chunk = c == '!' ? BIGEXCLAIMPIC : c == '\'' ? BIGAPOSTROPHEPIC : BIGCOLONPIC;
            advance = 8;
        } else if (c == '%') {
            chunk = BIGPERCENTPIC;
        } else if (c >= '0' && c <= '9') {
            chunk = BIGDIGIT0PIC + (c - '0');
        } else if (c >= 'A' && c <= 'Z') {
            chunk = BIGLETTERAPIC + (c - 'A');
        } else if (c >= 'a' && c <= 'z') {
            chunk = BIGLETTERAPIC + (c - 'a');
        } else {
            // A character without a picture is dropped and takes no room, so it would shift the
            // rest of a line to the left.
            continue;
        }
        VH_DrawPic(x, y, chunk);
        x += advance;
    }
}

// Writes a number so that it ends just before `endcolumn`.
static void WriteRightAligned(int32_t endcolumn, int32_t row, int32_t value)
{
    char digits[12];
    const int length = snprintf(digits, sizeof digits, "%d", value);
    // Each digit takes two columns: 100 with end column 37 starts at 31, just before the percent
    // sign in column 37. Nothing is erased first, so a later value in the same place must not have
    // fewer digits than the one before.
    IntermissionWrite(endcolumn - 2 * length, row, digits);
}

// Effect number 0 does not count as sounding, so the waits below do not hold for it.
static bool EffectSounding()
{
    return SD_EffectPlaying() && playingeffect != 0;
}

static void BreatheWhileSounding()
{
    while (EffectSounding())
        IntermissionBreathe();
}

// The picture is shown before the wait, so what was just written is visible while the sound plays.
// Acknowledgements are not looked at here.
static void PlayAndFinish(int sound)
{
    SD_PlaySound(sound);
    VH_Present();
    BreatheWhileSounding();
}

// Relies on the picture numbers from INTERMISSION1PIC to VICTORYFIGUREPIC being consecutive, both
// ends included. DropIntermissionPictures walks the same range.
static void LoadIntermissionPictures()
{
    for (int chunk = INTERMISSION1PIC; chunk <= VICTORYFIGUREPIC; chunk++)
        CA_LoadGrChunk(chunk);
}

static void DropIntermissionPictures()
{
    for (int chunk = INTERMISSION1PIC; chunk <= VICTORYFIGUREPIC; chunk++)
        CA_DropGrChunk(chunk);
}

// The area above the status bar in the results' colour, with the status frame to match.
static void ClearAboveStatusBar()
{
    winx = winy = 0;
    winw = 320;
    winh = 160;
    // A wide screen has room beside the 320 design columns, so there the bar is drawn in screen
    // pixels across the full width.
    if (widescreen)
        VL_BarScaledCoord(0, 0, static_cast<int>(screenWidth), StatusScreenY(1), RESULTS_BACKGROUND);
    else
        VH_Bar(0, 0, 320, VL_DesignHeight() - 39, RESULTS_BACKGROUND);
    if (bordercolor != RESULTS_BACKGROUND)
        DrawStatusFrame(RESULTS_BACKGROUND);
}

// Two digit pictures of a value 0..99 at x and x + 16.
static void DrawTwoDigits(int x, int y, int32_t value)
{
    VH_DrawPic(x, y, BIGDIGIT0PIC + value / 10);
    VH_DrawPic(x + 16, y, BIGDIGIT0PIC + value % 10);
}

// A level with nothing to find scores 0, not 100, so it earns no bonus for that ratio. Fractions
// are dropped: 7 of 8 gives 87.
static int32_t Ratio(int32_t part, int32_t total)
{
    return total ? part * 100 / total : 0;
}

// Only computes, so the screen can count up to these figures and still award exactly s.bonus. With
// par 1.5 and 4410 tics the time is 63 seconds, 27 under par; one full ratio adds 20, and 47 * 500
// makes 23500.
levelscore LevelScore()
{
    levelscore s{};
    const int32_t tics = gamerec.levelTics;
    s.seconds = tics / 70;
    // The minutes are drawn as two digit pictures, so the time has to stay within what they can
    // show.
    if (s.seconds > MAX_LEVEL_SECONDS)
        s.seconds = MAX_LEVEL_SECONDS;
    const int index = gamerec.episode * 10 + gamerec.levelIndex;
    const float par = index >= 0 && index < 60 ? partimes[index].minutes : 0.0f;
    // Par is compared in tics (4200 a minute) but the gain is counted in whole seconds. As the
    // played time was rounded down, 6299 tics against a par of 6300 still give 90 - 89 = 1 second.
    if (par * 4200.0f > static_cast<float>(tics))
        s.timeleft = static_cast<int32_t>(par * 4200.0f / 70.0f - static_cast<float>(s.seconds));
    s.kill = Ratio(gamerec.killsMade, gamerec.killsTotal);
    s.secret = Ratio(gamerec.secretsFound, gamerec.secretsTotal);
    s.treasure = Ratio(gamerec.treasureFound, gamerec.treasureTotal);
    int32_t seconds = s.timeleft;
    for (int32_t ratio : {s.kill, s.secret, s.treasure})
        if (ratio >= 100)
            seconds += PERFECT_SECONDS;
    s.bonus = seconds * POINTS_PER_SECOND;
    return s;
}

// Counts the bonuses up on the screen; false when an acknowledgement cut the counting short.
static bool CountBonuses(const levelscore &s)
{
    int32_t bonus = 0;
    if (s.timeleft) {
        for (int32_t i = 0; i <= s.timeleft; i++) {
            WriteRightAligned(36, 7, i * POINTS_PER_SECOND);
            // A tick sounds every 50 seconds of bonus, and the wait further down holds the count
            // until it has finished.
            if (i % 50 == 0)
                SD_PlaySound(SND_COUNTTICK);
            // With flip buffering just every tenth step is shown, 5000 points at a time, which
            // keeps a long count from dragging.
            if (!flipBuffered || i % 10 == 0)
                VH_Present();
            BreatheWhileSounding();
            if (IN_PollAck())
                return false;
        }
        // The last step may not have been one of those shown, so the full amount is presented
        // before the closing sound.
        VH_Present();
        PlayAndFinish(SND_COUNTEND);
        bonus = s.timeleft * POINTS_PER_SECOND;
    }
    // The rows match the labels that ShowLevelResults has written, and the order is the order of
    // counting.
    const struct {
        int32_t ratio, row;
    } ratios[] = {{s.kill, 14}, {s.secret, 16}, {s.treasure, 18}};
    for (const auto &r : ratios) {
        for (int32_t i = 0; i <= r.ratio; i++) {
            WriteRightAligned(37, r.row, i);
            if (i % 10 == 0)
                SD_PlaySound(SND_COUNTTICK);
            if (!flipBuffered || i % 2 == 0)
                VH_Present();
            BreatheWhileSounding();
            if (IN_PollAck())
                return false;
        }
        if (r.ratio >= 100) {
            // After a pause, the effects are halted so that nothing left over runs into the
            // special sound. A full ratio adds 20 * 500 = 10000 to the bonus line at the top; a
            // ratio of 0 gets a sound of its own, and anything between ends like the time count.
            PF_Delay(240);
            SD_HaltEffects();
            bonus += PERFECT_SECONDS * POINTS_PER_SECOND;
            WriteRightAligned(36, 7, bonus);
            VH_Present();
            PlayAndFinish(SND_PERFECT);
        } else if (r.ratio == 0) {
            PF_Delay(240);
            SD_HaltEffects();
            PlayAndFinish(SND_NOBONUS);
        } else {
            PlayAndFinish(SND_COUNTEND);
        }
    }
    return true;
}

// The order matters: pictures are loaded before anything is written, the score is added before
// ShowScore draws it, and the breathing pictures are dropped after the wait that uses them.
void ShowLevelResults()
{
    LoadIntermissionPictures();
    ClearAboveStatusBar();
    MN_StartMusic(SONG_LEVELDONE);
    IN_ResetKeys();
    IN_BeginAck();
    VH_DrawPic(0, 16, INTERMISSION1PIC);

    const int32_t level = gamerec.levelIndex;
    // Levels from LEVELRESULTS on have no place in levelresults. They get a flat bonus without any
    // counting, and the victory averages leave them out.
    if (level >= LEVELRESULTS) {
        IntermissionWrite(14, 4, "secret floor\n completed!");
        IntermissionWrite(10, 16, "15000 bonus!");
        VH_Present();
        VL_FadeUp(30);
        AddScore(SECRET_FLOOR_BONUS);
    } else {
        IntermissionWrite(14, 2, "floor\ncompleted");
        IntermissionWrite(14, 7, "bonus     0");
        IntermissionWrite(16, 10, "time");
        IntermissionWrite(16, 12, " par");
        IntermissionWrite(9, 14, "kill ratio    %");
        IntermissionWrite(5, 16, "secret ratio    %");
        IntermissionWrite(1, 18, "treasure ratio    %");
        char number[12];
        snprintf(number, sizeof number, "%d", level + 1);
        IntermissionWrite(26, 2, number);
        const int index = gamerec.episode * 10 + level;
        IntermissionWrite(26, 12, index >= 0 && index < 60 ? partimes[index].text : "??:??");

        const levelscore s = LevelScore();
        // The digits continue the "time" line: x 208 is column 26, the colon follows in column 30
        // (x 240), and the seconds start 8 pixels after it at 248.
        DrawTwoDigits(208, 80, s.seconds / 60);
        IntermissionWrite(30, 10, ":");
        DrawTwoDigits(248, 80, s.seconds % 60);
        VH_Present();
        VL_FadeUp(30);

        // The result is not needed. The lines below write the final figures in any case, so a
        // count cut short ends with the same screen and the same score as a full one.
        CountBonuses(s);
        WriteRightAligned(37, 14, s.kill);
        WriteRightAligned(37, 16, s.secret);
        WriteRightAligned(37, 18, s.treasure);
        AddScore(s.bonus);
        WriteRightAligned(36, 7, s.bonus);
        levelresults[level] = {s.kill, s.secret, s.treasure, s.seconds};
    }

    ShowScore();
    VH_Present();
    // Restarts the figure's clock, so its next change comes a full gap after the screen is
    // complete.
    breathlast = TicsNow();
    // Begins a fresh acknowledgement, so the press that cut the count short does not also leave
    // the screen.
    IN_BeginAck();
    while (!IN_PollAck())
        IntermissionBreathe();
    VL_FadeDown(0, 30);
    DrawViewBorder();
    DropIntermissionPictures();
}

// The first letter comes from the minutes, the second from the seconds and the third from both, so
// it works as a check on them. 42:07 gives (28 + 6 + 5) % 26 = 13 or N, (0 + 35 + 2) % 26 = 11 or
// L, and (39 + 77 + 13) % 26 = 25 or Z. Arguments must not be negative, or the remainders would
// fall below 'A'.
void VictoryTimeCode(int32_t minutes, int32_t seconds, char code[4])
{
    const int32_t mt = minutes / 10 % 10, mu = minutes % 10;
    const int32_t st = seconds / 10 % 10, su = seconds % 10;
    const int32_t a = (mt * 7 + mu * 3 + 5) % 26;
    const int32_t b = (st * 11 + su * 5 + 2) % 26;
    code[0] = static_cast<char>('A' + a);
    code[1] = static_cast<char>('A' + b);
    code[2] = static_cast<char>('A' + (a * 3 + b * 7 + 13) % 26);
    code[3] = 0;
}

// Neither fades in nor frees what it loads; ShowVictory does both around it.
void DrawVictoryScreen()
{
    MN_StartMusic(SONG_VICTORY);
    LoadIntermissionPictures();
    CA_LoadGrChunk(FONTCHUNK);
    CA_LoadGrChunk(TIMECODEPIC);
    ClearAboveStatusBar();

    IntermissionWrite(18, 2, "you win!");
    IntermissionWrite(14, 6, "total time");
    IntermissionWrite(12, 12, "averages");
    IntermissionWrite(14, 14, "kill    %");
    IntermissionWrite(10, 16, "secret    %");
    IntermissionWrite(6, 18, "treasure    %");
    VH_DrawPic(8, 4, VICTORYFIGUREPIC);

    int32_t kill = 0, secret = 0, treasure = 0, total = 0;
    for (const levelresult &r : levelresults) {
        kill += r.killratio;
        secret += r.secretratio;
        treasure += r.treasureratio;
        total += r.time;
    }
    // Divides by the fixed number of levels, not by the number played, so a level left at zero
    // pulls the averages down.
    kill /= LEVELRESULTS;
    secret /= LEVELRESULTS;
    treasure /= LEVELRESULTS;
    int32_t minutes = total / 60;
    int32_t seconds = total % 60;
    // Two digit pictures cannot show 100 minutes, so anything longer is shown as 99:99.
    if (minutes > 99)
        minutes = seconds = 99;

    DrawTwoDigits(112, 64, minutes);
    IntermissionWrite(18, 8, ":");
    DrawTwoDigits(152, 64, seconds);
    VH_Present();

    WriteRightAligned(30, 14, kill);
    WriteRightAligned(30, 16, secret);
    WriteRightAligned(30, 18, treasure);

    // The code is made from the limited values, so it belongs to the time on the screen even when
    // that reads 99:99.
    if (!BK_SHARE && gamerec.difficulty >= DIFF_NORMAL) {
        VH_DrawPic(240, 64, TIMECODEPIC);
        texty = 72;
        textx = 241;
        curfont = 0;
        inkcolour = 71;
        char code[4];
        VictoryTimeCode(minutes, seconds, code);
        US_Write(code);
    }

    curfont = 1;
    VH_Present();
}

void ShowVictory()
{
    DrawVictoryScreen();
    VL_FadeUp(30);
    IN_BeginAck();
    // Nothing moves on this screen, so the loop can sleep until there is input.
    while (!IN_PollAck())
        IN_WaitEvents();

    VL_FadeDown(0, 30);
    if (screenHeight % 200)
        VL_FillScreen(0);
    // The pictures are released once the screen is dark and before the text pages load their own.
    CA_DropGrChunk(TIMECODEPIC);
    DropIntermissionPictures();
    ShowEpisodeText();
}

void ShowLevelEntry()
{
    StatusNumber(2, 2, gamerec.levelIndex + 1);
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth);
    const int h = static_cast<int>(screenHeight);
    winx = winy = 0;
    winw = 320;
    winh = 160;
    // Everything from here on is in screen pixels, so design sizes are multiplied by the scale.
    // The bottom 39 design lines are left to the status bar.
    VL_BarScaledCoord(0, 0, w, h - 39 * s, bordercolor);

    SDL_Surface *banner = latchsurfaces[ENTRYBANNERLATCH];
    // Without a banner surface the rest of the screen still appears. Its x is half the free width
    // rounded down to a multiple of 8: 412 free pixels give 200, not 206.
    if (banner)
        VL_LatchToScreenScaledCoord(banner, 0, 0, banner->w, banner->h, ((w - 224 * s) >> 4) << 3,
                                    (h - 88 * s) >> 1);

    // The text window is set to the banner's area, here in screen pixels rather than the usual
    // design units, and the bar below is placed from it.
    winx = static_cast<uint16_t>((w - 224 * s) / 2);
    winy = static_cast<uint16_t>((h - 88 * s) / 2);
    winw = static_cast<uint16_t>(224 * s);
    winh = static_cast<uint16_t>(48 * s);
    VH_Present();
    VL_FadeUp(30);

    // The progress bar: the level is read at once, so it is drawn complete.
    const int bx = winx + 5 * s;
    const int by = winy + winh - 3 * s;
    // The bar keeps 5 design pixels free on each side: 224 - 10 = 214 wide.
    const int bw = winw - 10 * s;
    VL_BarScaledCoord(bx, by, bw, 2 * s, 0);
    if (bw) {
        // Three layers: the dark ground, the bar's colour over it, and a lighter strip one design
        // pixel shorter and half as high that gives it a raised look.
        VL_BarScaledCoord(bx, by, bw, 2 * s, 55);
        VL_BarScaledCoord(bx, by, bw - s, s, 50);
    }
    VH_Present();

    // One second, unless the player acknowledges sooner.
    IN_WaitAckTimed(70);
    VL_FadeDown(0, 30);
    // The border is put back while the screen is dark; fading in again is left to the caller.
    DrawViewBorder();
    VH_Present();
}

// The status bar's height in design pixels.
static constexpr uint32_t STATUSLINES = 40;
// About four seconds, in tics.
static constexpr uint32_t CAPTIONWAIT = 300;
static constexpr uint8_t CAPTIONINK = 15;
// On the usual border the caption is written in the big letters of the screens between levels.
static constexpr uint8_t STANDARDBORDER = 127;
static constexpr const char *REPLAYCAPTION = "Let's see that again!";
static constexpr int CAPTIONX = 68, CAPTIONY = 45;

void ShowReplayCaption()
{
    int32_t h = static_cast<int32_t>(screenHeight);
    // At view size 21 the whole height is cleared; at other sizes the status bar's lines are kept.
    if (viewsizenum != 21)
        h -= static_cast<int32_t>(STATUSLINES * scaleFactor);
    VL_BarScaledCoord(0, 0, static_cast<int>(screenWidth), h, bordercolor);
    VH_Dissolve(0, 0, static_cast<int>(screenWidth), h, 70);

    if (bordercolor == STANDARDBORDER) {
        LoadIntermissionPictures();
        // The line fits exactly from column 0: 19 characters of 16 pixels and two narrow ones of 8
        // make 320. A longer caption would run off the right edge.
        IntermissionWrite(0, 7, REPLAYCAPTION);
    } else {
        // A font some other screen already holds stays loaded for it.
        const bool hadFont = grchunks[FONTCHUNK + 1] != nullptr;
        if (!hadFont)
            CA_LoadGrChunk(FONTCHUNK + 1);
        // The caption can come up in the middle of play, so the selected font is put back after
        // drawing.
        const int32_t oldfont = curfont;
        curfont = 1;
        inkcolour = CAPTIONINK;
        papercolour = bordercolor;
        penx = CAPTIONX;
        peny = CAPTIONY;
        VH_DrawPropString(REPLAYCAPTION);
        curfont = oldfont;
        if (!hadFont)
            CA_DropGrChunk(FONTCHUNK + 1);
    }

    VH_Present();
    // With flip buffering the second call brings the caption into the other buffer as well.
    if (flipBuffered)
        VH_Present();
    IN_WaitAckTimed(CAPTIONWAIT);
}

void ShowRatingScreen()
{
    VL_FadeDown(0, 30);
    VL_SurroundDesign(true);
    VH_Bar(0, 0, 320, 200, 130);
    CA_LoadGrChunk(RATINGPIC);
    VH_DrawPic(216, 110, RATINGPIC);
    VH_Present();
    // The picture is already in the draw buffer, so its chunk can go before the wait of 490 tics,
    // seven seconds.
    CA_DropGrChunk(RATINGPIC);
    VL_FadeUp(30);
    IN_WaitAckTimed(490);
    VL_FadeDown(0, 30);
}

// Prints a number in font 0's fixed-width digits (codes 129..138) so that it ends at `right`.
static void WriteTableNumber(int right, int32_t value, const char *before)
{
    char digits[12];
    snprintf(digits, sizeof digits, "%d", value);
    // '0' is 48 and becomes 129, '9' is 57 and becomes 138. A minus sign would land outside the
    // digits, so values must not be negative.
    for (char *p = digits; *p; p++)
        *p = static_cast<char>(*p + 81);
    uint16_t width, height;
    VH_MeasurePropString(digits, &width, &height);
    // The width covers the digits alone. Text given in `before` starts at this spot and the digits
    // follow it, which is why the caller passes a smaller `right` with it.
    textx = static_cast<uint16_t>(right - width);
    if (before)
        US_Write(before);
    US_Write(digits);
}

// Leaves the fade to its callers and font 0 selected, which name entry then goes on using. The
// title picture is dropped once drawn; the font and the column heads stay loaded.
void DrawScoreTable()
{
    for (int chunk : {SCORETITLEPIC, FONTCHUNK, SCORELEVELHEADPIC, SCOREPOINTSHEADPIC, SCORENAMEHEADPIC})
        CA_LoadGrChunk(chunk);

    VL_SurroundDesign(true);
    VH_Bar(0, 0, 320, 200, C_BACKDROP);
    VH_Bar(0, 10, 320, 24, C_BAND);
    if (scaleFactor == 1)
        VL_Hlin(VL_DesignX(0), VL_DesignY(32), 320, C_BANDLINE);
    else
        VH_Bar(0, 32, 320, 1, C_BANDLINE);

    VH_DrawPic(48, 0, SCORETITLEPIC);
    CA_DropGrChunk(SCORETITLEPIC);
    VH_DrawPic(32, 68, SCORENAMEHEADPIC);
    VH_DrawPic(160, 68, SCORELEVELHEADPIC);
    VH_DrawPic(224, 68, SCOREPOINTSHEADPIC);

    curfont = 0;
    inkcolour = 15;
    papercolour = C_BACKDROP;
    for (int i = 0; i < MAXSCORES; i++) {
        const scorerec &entry = scoretable[i];
        // Rows are 16 lines apart, from 76 to 172 for the seventh. EnterHighScore repeats this
        // formula to place its edit line, so the two must stay alike.
        texty = static_cast<uint16_t>(76 + 16 * i);
        textx = 32;
        // A name read from a damaged configuration file may lack its terminator.
        char name[MAXSCORENAME];
        snprintf(name, sizeof name, "%.*s", MAXSCORENAME - 1, entry.scorename);
        US_Write(name);
        if (BK_SHARE) {
            WriteTableNumber(176, entry.scorelevel, nullptr);
        } else {
            char episode[16];
            snprintf(episode, sizeof episode, "E%d/L", entry.scoreepisode + 1);
            WriteTableNumber(170, entry.scorelevel, episode);
        }
        WriteTableNumber(264, entry.scorevalue, nullptr);
    }
    VH_Present();
}

// Finds the first entry the result beats, with the level deciding between equal scores. A full tie
// does not count, so the older entry stays ahead: against 10000 at level 1, the same result gets
// -1 here, while level 2 ranks above it.
int32_t ScoreRank(int32_t score, int32_t level)
{
    for (int32_t n = 0; n < MAXSCORES; n++) {
        const scorerec &entry = scoretable[n];
        if (score > entry.scorevalue || (score == entry.scorevalue && level > entry.scorelevel))
            return n;
    }
    return -1;
}

void EnterHighScore(int32_t score, int32_t level)
{
    const int32_t n = ScoreRank(score, level);
    if (n >= 0) {
        // Moves the entries from n on down by one, and the last one drops out. At n = 0 six
        // records move; at n = 6 none do, and the last is simply replaced.
        memmove(&scoretable[n + 1], &scoretable[n], (MAXSCORES - 1 - n) * sizeof(scorerec));
        scorerec &entry = scoretable[n];
        // Empties the record first, so the table is drawn with a blank name where the player is
        // about to type.
        entry = scorerec{};
        entry.scorevalue = score;
        entry.scorelevel = static_cast<uint16_t>(level);
        entry.scoreepisode = static_cast<uint16_t>(gamerec.episode);
    }

    MN_StartMusic(SONG_SCORES);
    DrawScoreTable();
    VL_FadeUp(30);

    if (n >= 0) {
        papercolour = C_BACKDROP;
        inkcolour = 15;
        textx = 32;
        texty = static_cast<uint16_t>(76 + 16 * n);
        scorerec &entry = scoretable[n];
        // Typing goes directly into the table. Cancelling clears the name, but the score keeps its
        // place.
        if (!US_EditLine(32, 76 + 16 * n, entry.scorename, nullptr, MAXSCORENAME - 1, 100))
            entry.scorename[0] = 0;
    } else {
        // A result that did not rank just shows the table, for about seven seconds or until a
        // fresh press.
        IN_ResetKeys();
        IN_WaitAckTimed(500);
    }
}
