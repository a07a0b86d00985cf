// The plot parameter record: defaults, the layout of the plot window in
// screen parts, and the parameter dump.
#include <cstdio>
#include <cstdlib>

#include "device.h"
#include "mapwerk.h"
#include "plot.h"

drawopts drawopt;
int32_t i_partx = 1, n_partx = 1, i_party = 1, n_party = 1;
int32_t popened;

float TICMAX() { return 5 * plot_glob->ticsiz; }
float FR_MARG() { return 1; }
float XA_MARG() { return TICMAX() + 8 * plot_glob->charxz + 1; }
float XZ_MARG() { return TICMAX() + 1; }
float YA_MARG() { return TICMAX() + plot_glob->charyz + 1; }
float YZ_MARG()
{
    const float m = TICMAX() + plot_glob->charyz + 1;
    return drawopt.title_ ? m + plot_glob->charyz / 2 : m;
}

void new_glob()
{
    drop_glob();
    make_glob();
    // The package below measures and closes through this layer.
    mw_dtom = dtom;
    mw_close = dclosepl;
    pinit();
}

void pinit()
{
    make_glob();
    plotrec* p = plot_glob;
    p->softlt = 0;
    p->ticsiz = 1.0f;
    p->bothax = 1111;
    p->ticsep = 2;
    p->tticfac = 1.0f;
    p->taxis = 0;
    p->tbase = 0;
    p->tgrain = 86400;
    dinit();
}

void dinit()
{
    make_glob();
    minit();
    plotrec* p = plot_glob;
    p->resol = 1.0f;
    p->type = type_con;
    p->color = p->filltype = p->linetype = 0;
    p->trans = 0;
    p->usym = 999999;
    p->barbase = 0;
    p->strgup = 0;
    p->symbol = nullptr;
    p->ebarwid = 4.0f;
    partx(1, 1);
    party(1, 1);
    p->DXA = p->PXA;
    p->DXZ = p->PXZ;
    p->DYA = p->PYA;
    p->DYZ = p->PYZ;
}

namespace {

// Part i of n of the range [ma, mz], moved in by a margin at each end.
void part(float ma, float mz, int32_t i, int32_t n, float lo_marg, float hi_marg, float& a, float& z)
{
    const float w = (mz - ma) / static_cast<float>(n);
    a = ma + w * (static_cast<float>(i) - 1) + lo_marg;
    z = ma + w * static_cast<float>(i) - hi_marg;
}

}  // namespace

void partx(int32_t i, int32_t n)
{
    if (n < 1)
        n = 1;
    i_partx = i;
    n_partx = n;
    plotrec* p = plot_glob;
    part(p->MXA, p->MXZ, i, n, XA_MARG(), XZ_MARG(), p->PXA, p->PXZ);
}

void party(int32_t i, int32_t n)
{
    if (n < 1)
        n = 1;
    i_party = i;
    n_party = n;
    plotrec* p = plot_glob;
    part(p->MYA, p->MYZ, i, n, YA_MARG(), YZ_MARG(), p->PYA, p->PYZ);
}

void repartxy()
{
    partx(i_partx, n_partx);
    party(i_party, n_party);
}

namespace {

double d(float v) { return static_cast<double>(v); }

}  // namespace

void ddump()
{
    const plotrec* p = plot_glob;
    printf("\n       XA     XZ     YA     YZ\n");
    printf("M: %6g %6g %6g %6g\n", d(p->MXA), d(p->MXZ), d(p->MYA), d(p->MYZ));
    printf("P: %6g %6g %6g %6g\n", d(p->PXA), d(p->PXZ), d(p->PYA), d(p->PYZ));
    printf("D: %6g %6g %6g %6g\n", d(p->DXA), d(p->DXZ), d(p->DYA), d(p->DYZ));
    printf("\ntypename  type  color  resol   usym  barbase trans\n");
    printf("%8s  %4d  %5d  %5g  %5g  %7g %5d\n", type_name(p->type), p->type, p->color, d(p->resol), d(p->usym),
           d(p->barbase), p->trans);
    printf("\ncharxz  charyz  strgdx  strgdy  strgup  softlt  symbol\n");
    printf("%6g  %6g  %6g  %6g  %6d  %6d  %s\n", d(p->charxz), d(p->charyz), d(p->strgdx), d(p->strgdy), p->strgup,
           p->softlt, p->symbol ? p->symbol : "");
    printf("\nTICMAX  FR_MARG  XA_MARG  XZ_MARG  YA_MARG  YZ_MARG\n");
    printf("%6g %8g %8g %8g %8g %8g\n", d(TICMAX()), d(FR_MARG()), d(XA_MARG()), d(XZ_MARG()), d(YA_MARG()),
           d(YZ_MARG()));
    printf("\n");
}

void mdump()
{
    const plotrec* p = plot_glob;
    printf("   MXA    MXZ    MYA    MYZ  dev_xsca  dev_ysca  devnam\n");
    printf("%6g %6g %6g %6g  %8g  %8g  %s\n", d(p->MXA), d(p->MXZ), d(p->MYA), d(p->MYZ), d(dev_xsca), d(dev_ysca),
           dev_table()[dev_type].name);
    printf("\n");
}

void pdump()
{
    const plotrec* p = plot_glob;
    ddump();
    printf("ticsiz  bothax  ticsep  tticfc   taxis   tbase  tgrain\n");
    printf("%6g  %6d  %6d  %6g  %6d  %6g  %6g\n", d(p->ticsiz), p->bothax, p->ticsep, d(p->tticfac), p->taxis, p->tbase,
           p->tgrain);
    printf("\n");
    mdump();
    printf("\n");
}
