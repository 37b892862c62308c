~RegionCode
{
	1
}
