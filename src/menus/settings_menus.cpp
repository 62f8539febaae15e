// The settings menus: sound devices, mouse and joystick switches, mouse sensitivity, view size.
//
// The sound and controls menus are ordinary menus run by MN_RunMenu; their entries are re-gated by
// the devices each time they are painted, so that a device missing on this machine is never
// offered. The slider and the view size chooser read the controls themselves: a direction steps
// the value once, then again only after the direction is let go or a short wait has passed.
#include "menus/settings_menus.h"

#include "game/control_presets.h"
#include "game/play_loop.h"
#include "input/input_manager.h"
#include "menus/bindings_menu.h"
#include "platform/clock.h"
#include "platform/options.h"
#include "render/playscreen.h"
#include "render/projection.h"
#include "resources/audio_archive.h"
#include "resources/audio_chunks.h"
#include "resources/graphics_chunks.h"
#include "sound/sound_manager.h"
#include "video/design.h"
#include "video/text_window.h"
#include "video/pictures.h"
#include "video/screen.h"

// The columns of the sound menu's three boxes, which the heading of each is centred over.
static constexpr int SOUNDBOX_X = 40;
static constexpr int SOUNDBOX_W = 250;

menuinfo soundinfo = {48, 20, SOUND_COUNT, 0, 52};
menuitem soundmenu[SOUND_COUNT] = {
    {MENU_NORMAL, "None", nullptr},
    {MENU_INACTIVE, "PC Speaker", nullptr},
    {MENU_NORMAL, "AdLib/Sound Blaster", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_NORMAL, "None", nullptr},
    {MENU_INACTIVE, "Sound Source", nullptr},
    {MENU_NORMAL, "Sound Blaster", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_INACTIVE, "", nullptr},
    {MENU_NORMAL, "None", nullptr},
    {MENU_NORMAL, "AdLib/Sound Blaster", nullptr},
};

menuinfo controlsinfo = {24, 46, CONTROL_COUNT, -1, 56};
menuitem controlsmenu[CONTROL_COUNT] = {
    {MENU_INACTIVE, "Mouse Enabled", nullptr},
    {MENU_INACTIVE, "Mouse Sensitivity", MN_SensitivityMenu},
    {MENU_INACTIVE, "Joystick Enabled", nullptr},
    {MENU_NORMAL, "Customize controls", MN_BindingsMenu},
    {MENU_NORMAL, "More controls", MN_MoreBindingsMenu},
    {MENU_NORMAL, "Always run", nullptr},
    {MENU_INACTIVE, "Mouse moves forward and back", nullptr},
    {MENU_INACTIVE, "Invert mouse", nullptr},
    {MENU_NORMAL, "Modern keys", nullptr},
    {MENU_NORMAL, "Classic keys", nullptr},
};

static const char modernQuestion[] =
    "W and S walk, A and D\nstrafe, E opens, the\nmouse turns. Take these\nmodern keys?";
static const char classicQuestion[] =
    "The arrows walk and turn,\nAlt strafes, Ctrl fires.\nGo back to these\nclassic keys?";

static void DrawMark(int x, int y, bool on)
{
    VH_DrawPic(x, y, on ? CHECKONPIC : CHECKOFFPIC);
}

// Whether sound menu entry i stands for a setting in force.
static bool SoundSettingInForce(int32_t i)
{
    switch (i) {
    case SOUND_EFFECTSOFF: return effectmode == EFFECT_OFF;
    case SOUND_PCSPEAKER: return effectmode == EFFECT_PCSPEAKER;
    case SOUND_EFFECTSADLIB: return effectmode == EFFECT_ADLIB;
    case SOUND_DIGIOFF: return digimode == DIGI_OFF;
    case SOUND_SOUNDBLASTER: return digimode == DIGI_SOUNDBLASTER;
    case SOUND_MUSICOFF: return musicmode == MUSIC_OFF;
    case SOUND_MUSICADLIB: return musicmode == MUSIC_ADLIB;
    default: return false;
    }
}

// The entries a missing device takes away; the others keep the states they were built with.
static void GateSoundEntries()
{
    static const int32_t synthesized[] = {SOUND_EFFECTSADLIB, SOUND_MUSICOFF, SOUND_MUSICADLIB};
    static const int32_t digitized[] = {SOUND_DIGIOFF, SOUND_SOUNDBLASTER};
    for (int32_t i : synthesized)
        soundmenu[i].state = adlibavailable || digiavailable ? MENU_NORMAL : MENU_INACTIVE;
    for (int32_t i : digitized)
        soundmenu[i].state = digiavailable ? MENU_NORMAL : MENU_INACTIVE;
}

// Puts a menu's position on its first active entry when it stands on none.
static void FirstActiveIfNone(menuinfo *info, const menuitem *items)
{
    if (info->position >= 0 && info->position < info->count && items[info->position].state != MENU_INACTIVE)
        return;
    for (int16_t i = 0; i < info->count; i++)
        if (items[i].state != MENU_INACTIVE) {
            info->position = i;
            return;
        }
}

void MN_PaintSound()
{
    MN_Backdrop();
    MN_BottomBar();
    MN_BoxRect(SOUNDBOX_X, 17, SOUNDBOX_W, 45);
    MN_BoxRect(SOUNDBOX_X, 82, SOUNDBOX_W, 45);
    MN_BoxRect(SOUNDBOX_X, 147, SOUNDBOX_W, 32);
    GateSoundEntries();
    FirstActiveIfNone(&soundinfo, soundmenu);
    MN_PaintItems(&soundinfo, soundmenu);
    MN_Heading(HEADING_GROUP, SOUNDEFFECTSHEADPIC, SOUNDBOX_X, 0, SOUNDBOX_W);
    MN_Heading(HEADING_GROUP, SOUNDDIGIHEADPIC, SOUNDBOX_X, 65, SOUNDBOX_W);
    MN_Heading(HEADING_GROUP, SOUNDMUSICHEADPIC, SOUNDBOX_X, 130, SOUNDBOX_W);
    for (int32_t i = 0; i < SOUND_COUNT; i++)
        if (soundmenu[i].text[0])
            DrawMark(72, 22 + MENU_ROWSTEP * i, SoundSettingInForce(i));
    VH_DrawPic(48, 18 + MENU_ROWSTEP * soundinfo.position, MENUCURSOR1PIC);
    VH_Present();
}

// Makes the chosen entry's setting the one in force; false when it already was.
static bool ChooseSound(int32_t entry)
{
    if (SoundSettingInForce(entry))
        return false;
    switch (entry) {
    case SOUND_EFFECTSOFF:
        SD_WaitEffectDone();
        SD_SetSoundMode(EFFECT_OFF);
        MN_PaintSound();
        break;
    case SOUND_EFFECTSADLIB:
        SD_WaitEffectDone();
        SD_SetSoundMode(EFFECT_ADLIB);
        CA_LoadSoundSet(effectmode);
        MN_PaintSound();
        SD_PlaySound(SND_CHOOSE);
        break;
    case SOUND_DIGIOFF:
        SD_HaltDigitized();
        digimode = DIGI_OFF;
        MN_PaintSound();
        break;
    case SOUND_SOUNDBLASTER:
        SD_HaltDigitized();
        if (digiavailable)
            digimode = DIGI_SOUNDBLASTER;
        MN_PaintSound();
        SD_PlaySound(SND_CHOOSE);
        break;
    case SOUND_MUSICOFF:
        SD_SetMusicDevice(MUSIC_OFF);
        MN_PaintSound();
        SD_PlaySound(SND_CHOOSE);
        break;
    case SOUND_MUSICADLIB:
        SD_SetMusicDevice(MUSIC_ADLIB);
        MN_PaintSound();
        SD_PlaySound(SND_CHOOSE);
        MN_StartMusic(SONG_MENU);
        break;
    default:
        break;
    }
    return true;
}

int32_t MN_SoundMenu(int32_t)
{
    MN_PaintSound();
    MN_FadeIn();
    MN_WaitControlsUp();
    for (;;) {
        const int32_t r = MN_RunMenu(&soundinfo, soundmenu, nullptr);
        if (r < 0)
            break;
        ChooseSound(r);
    }
    MN_FadeOut();
    return 0;
}

// The mark of switch entry i, drawn before its text.
static void DrawControlMark(int32_t i, bool on)
{
    DrawMark(56, controlsinfo.y + 3 + MENU_ROWSTEP * i, on);
}

static int32_t *Switch(int32_t entry)
{
    switch (entry) {
    case CONTROL_ALWAYSRUN: return &alwaysRun;
    case CONTROL_MOUSEMOVES: return &mouseMoves;
    case CONTROL_INVERTMOUSE: return &invertMouse;
    default: return nullptr;
    }
}

void MN_PaintControls()
{
    MN_Backdrop();
    MN_Heading(HEADING_CAPTION, CONTROLSTITLEPIC, 80, 0);
    MN_BottomBar();
    MN_BoxRect(16, controlsinfo.y - 5, 284, MENU_ROWSTEP * CONTROL_COUNT + 8);
    inkcolour = C_TEXT;
    papercolour = C_BOX;
    winx = 0;
    winw = 320;
    controlsmenu[CONTROL_MOUSE].state = mouseavailable ? MENU_NORMAL : MENU_INACTIVE;
    controlsmenu[CONTROL_SENSITIVITY].state = usemouse ? MENU_NORMAL : MENU_INACTIVE;
    controlsmenu[CONTROL_JOYSTICK].state = joystick ? MENU_NORMAL : MENU_INACTIVE;
    controlsmenu[CONTROL_MOUSEMOVES].state = usemouse ? MENU_NORMAL : MENU_INACTIVE;
    controlsmenu[CONTROL_INVERTMOUSE].state = usemouse && mouseMoves ? MENU_NORMAL : MENU_INACTIVE;
    MN_PaintItems(&controlsinfo, controlsmenu);
    DrawControlMark(CONTROL_MOUSE, usemouse);
    DrawControlMark(CONTROL_JOYSTICK, usejoystick);
    for (int32_t i = 0; i < CONTROL_COUNT; i++)
        if (Switch(i))
            DrawControlMark(i, *Switch(i));
    FirstActiveIfNone(&controlsinfo, controlsmenu);
    VH_DrawPic(24, controlsinfo.y - 2 + MENU_ROWSTEP * controlsinfo.position, MENUCURSOR1PIC);
    VH_Present();
}

// A set of controls put in place once the player says yes to `question`; the screen is drawn
// again either way.
static void AskForControls(const char *question, void (*use)())
{
    const bool yes = MN_AskYesNo(question);
    if (yes) {
        use();
        bindinginfo.position = morebindinginfo.position = -1;
    }
    MN_PaintControls();
}

int32_t MN_ControlsMenu(int32_t)
{
    MN_PaintControls();
    MN_FadeIn();
    MN_WaitControlsUp();
    for (;;) {
        const int32_t r = MN_RunMenu(&controlsinfo, controlsmenu, nullptr);
        if (r < 0)
            break;
        switch (r) {
        case CONTROL_MOUSE:
            usemouse = !usemouse;
            if (mousegrabbed)
                IN_RecenterMouse();
            MN_PaintControls();
            bindinginfo.position = morebindinginfo.position = -1;
            SD_PlaySound(SND_CHOOSE);
            break;
        case CONTROL_JOYSTICK:
            usejoystick = !usejoystick;
            MN_PaintControls();
            bindinginfo.position = morebindinginfo.position = -1;
            SD_PlaySound(SND_CHOOSE);
            break;
        case CONTROL_ALWAYSRUN:
        case CONTROL_MOUSEMOVES:
        case CONTROL_INVERTMOUSE:
            *Switch(r) ^= 1;
            MN_PaintControls();
            SD_PlaySound(SND_CHOOSE);
            break;
        case CONTROL_MODERN:
            AskForControls(modernQuestion, UseModernControls);
            break;
        case CONTROL_CLASSIC:
            AskForControls(classicQuestion, UseClassicControls);
            break;
        default:
            MN_PaintControls();
            MN_FadeIn();
            MN_WaitControlsUp();
            break;
        }
    }
    MN_FadeOut();
    return 0;
}

static void DrawSlider()
{
    VH_Bar(60, 97, 200, 10, C_TEXT);
    MN_FrameRect(60, 97, 200, 10, 0, C_HIGHLIGHT);
    const int knob = 60 + 20 * mousespeed;
    MN_FrameRect(knob, 97, 20, 10, 0, C_MARKED);
    VH_Bar(knob + 1, 98, 19, 9, C_MARKEDHIGHLIGHT);
}

static void PaintSensitivity()
{
    MN_Backdrop();
    MN_BottomBar();
    MN_BoxRect(10, 80, 300, 30);
    inkcolour = C_MARKED;
    papercolour = C_BOX;
    winx = 0;
    winw = 320;
    texty = 82;
    US_CPrintLine("Adjust Mouse Sensitivity");
    inkcolour = C_TEXT;
    winx = textx = 14;
    texty = 95;
    US_Write("Slow");
    winx = textx = 269;
    US_Write("Fast");
    DrawSlider();
    VH_Present();
    MN_FadeIn();
}

int32_t MN_SensitivityMenu(int32_t)
{
    const int32_t old = mousespeed;
    PaintSensitivity();
    for (;;) {
        PF_Delay(5);
        ctlrec control;
        MN_ReadControls(&control);
        const bool down = control.dir == CTL_NORTH || control.dir == CTL_WEST;
        const bool up = control.dir == CTL_SOUTH || control.dir == CTL_EAST;
        if ((down && mousespeed > 0) || (up && mousespeed < 9)) {
            mousespeed += down ? -1 : 1;
            DrawSlider();
            VH_Present();
            SD_PlaySound(SND_STEP);
            MN_WaitDirectionUp(20);
        }
        if (control.button[0] || keydown[SDLK_SPACE] || keydown[SDLK_RETURN]) {
            SD_PlaySound(SND_CHOOSE);
            break;
        }
        if (control.button[1] || keydown[SDLK_ESCAPE]) {
            mousespeed = old;
            SD_PlaySound(SND_BACK);
            break;
        }
    }
    MN_WaitControlsUp();
    MN_FadeOut();
    return 0;
}

// Only a screen wider than the design's 16:10 has room beside the design's view to widen it into;
// a widescreen asked for elsewhere can always be switched off.
static bool WidescreenOffered()
{
    return widescreen || uint64_t{10} * screenWidth > uint64_t{16} * screenHeight;
}

// The border of size n and, where the screen offers a widescreen, the line that switches it, in a
// box of its own just above the instructions, over whatever the view or the border shows there.
static void PreviewChoice(int32_t n)
{
    PreviewViewSize(n);
    if (!WidescreenOffered())
        return;
    const char *line = widescreen ? "W: Widescreen on" : "W: Widescreen off";
    uint16_t width, height;
    VH_MeasurePropString(line, &width, &height);
    const int top = VL_DesignHeight() - 44 - height;
    MN_BoxRect(160 - width / 2 - 4, top - 1, width + 8, height + 1);
    inkcolour = C_HIGHLIGHT;
    papercolour = C_BOX;
    texty = static_cast<uint16_t>(top);
    winx = 0;
    US_CPrintLine(line);
}

static void PaintViewSize(int32_t n)
{
    if (n != 21)
        VH_Bar(0, VL_DesignHeight() - 40, 320, 40, bordercolor);
    PreviewChoice(n);
    inkcolour = C_HIGHLIGHT;
    papercolour = C_BOX;
    texty = static_cast<uint16_t>(VL_DesignHeight() - 39);
    winx = 0;
    US_CPrintLine("Use arrows to size\n");
    US_CPrintLine("ENTER to accept\n");
    US_CPrintLine("ESC to cancel");
    VH_Present();
}

int32_t MN_ViewSizeMenu(int32_t)
{
    winx = winy = 0;
    winw = 320;
    winh = 200;
    const int32_t old = viewsizenum;
    const int32_t oldWidescreen = widescreen;
    int32_t size = old;
    PaintViewSize(size);
    MN_FadeIn();

    bool accepted;
    for (;;) {
        MN_CheckPauseKey();
        PF_Delay(5);
        ctlrec control;
        MN_ReadControls(&control);
        const bool larger = control.dir == CTL_NORTH || control.dir == CTL_EAST;
        const bool smaller = control.dir == CTL_SOUTH || control.dir == CTL_WEST;
        if (larger) {
            if (++size >= 21) {
                size = 21;
                PaintViewSize(21);
            } else {
                PreviewChoice(size);
            }
        } else if (smaller) {
            if (--size < 4)
                size = 4;
            // From the full screen back down, the instructions it covered are drawn again.
            if (size >= 19)
                PaintViewSize(size);
            else
                PreviewChoice(size);
        }
        // The design moves with the widescreen, so the whole screen is painted again.
        const bool widen = WidescreenOffered() && lastkey == SDLK_w;
        if (widen) {
            lastkey = 0;
            widescreen = !widescreen;
            PaintViewSize(size);
        }
        if (larger || smaller || widen) {
            VH_Present();
            SD_PlaySound(SND_SIZESTEP);
            MN_WaitDirectionUp(10);
        }
        if (control.button[0] || keydown[SDLK_RETURN]) {
            accepted = true;
            break;
        }
        if (control.button[1] || keydown[SDLK_ESCAPE]) {
            SD_PlaySound(SND_BACK);
            widescreen = oldWidescreen;
            accepted = false;
            break;
        }
    }

    if (accepted) {
        if (size != old || widescreen != oldWidescreen) {
            SD_PlaySound(SND_CHOOSE);
            MN_MessageBox("Thinking...");
            ApplyViewSize(size);
        }
        SD_PlaySound(SND_CHOOSE);
    }
    MN_FadeOut();
    if (screenHeight % 200)
        VL_FillScreen(0);
    return 0;
}
